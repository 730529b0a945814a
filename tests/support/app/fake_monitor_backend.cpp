#include "tests/support/app/fake_monitor_backend.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

FakeMonitorBackend::FakeMonitorBackend() = default;

FakeMonitorBackend::~FakeMonitorBackend() {
  stopServing();
}

void FakeMonitorBackend::setTrelmoLogin(QString user, QString password) {
  std::lock_guard lock(m_mutex);
  m_user = std::move(user);
  m_password = std::move(password);
}

void FakeMonitorBackend::setBranches(Json branches) {
  std::lock_guard lock(m_mutex);
  m_branches = std::move(branches);
}

void FakeMonitorBackend::setSettings(Json settings) {
  std::lock_guard lock(m_mutex);
  m_settings = std::move(settings);
}

void FakeMonitorBackend::setActivity(Json activity) {
  std::lock_guard lock(m_mutex);
  m_activity = std::move(activity);
}

Json FakeMonitorBackend::settings() const {
  std::lock_guard lock(m_mutex);
  return m_settings;
}

Json FakeMonitorBackend::bootstrapReply(const Json& login) const {
  const bool valid = login.is_object() &&
                     login.value("user", std::string()) == m_user.toStdString() &&
                     login.value("password", std::string()) == m_password.toStdString();
  if (!valid)
    return {{"trelmoConnected", false},
            {"supportDatabaseReady", false},
            {"message", "Usuario ou senha do Trelmo invalidos."},
            {"branches", Json::array()}};
  return {{"trelmoConnected", true},
          {"supportDatabaseReady", true},
          {"message", "Trelmo conectado."},
          {"branches", m_branches}};
}

FakeHttpService::Reply FakeMonitorBackend::defaultReply(const Request& request) {
  const QByteArray path = request.path();
  const QByteArray& method = request.method;
  if (method == "GET" && path == "/api/monitor/settings/current") return json(200, m_settings);
  if (method == "PUT" && path == "/api/monitor/settings") {
    const Json body = request.json();
    if (!body.is_object()) return text(400, "corpo invalido");
    m_settings = body;
    return json(200, bootstrapReply(body.value("trelmo", Json::object())));
  }
  if (method == "POST" && path == "/api/monitor/bootstrap/validate")
    return json(200, bootstrapReply(request.json()));
  // The branch refresh sends the whole settings document, the login under "trelmo".
  if (method == "POST" && path == "/api/monitor/branches/refresh") {
    const Json body = request.json();
    return json(200, bootstrapReply(body.is_object() ? body.value("trelmo", Json::object())
                                                     : Json::object()));
  }
  if (method == "GET" && path == "/api/monitor/activity/brivex") return json(200, m_activity);
  if (method == "GET" && path == "/api/monitor/diagnostics/brivex-lock")
    return json(200, Json{{"isActive", false}});
  if (method == "GET" && (path == "/api/monitor/fiscal-documents/certificates" ||
                          path == "/api/monitor/fiscal-rules/pending-cfop" ||
                          path == "/api/monitor/diagnostics/branches"))
    return json(200, Json::array());
  return FakeHttpService::defaultReply(request);
}

void FakeMonitorBackend::applyScenario(const Json& scenario) {
  if (const auto login = scenario.find("trelmoLogin"); login != scenario.end()) {
    m_user = QString::fromStdString(login->value("user", std::string()));
    m_password = QString::fromStdString(login->value("password", std::string()));
  }
  if (const auto branches = scenario.find("branches"); branches != scenario.end())
    m_branches = *branches;
  if (const auto settings = scenario.find("settingsCurrent"); settings != scenario.end())
    m_settings = *settings;
  if (const auto activity = scenario.find("activity"); activity != scenario.end())
    m_activity = *activity;
}
