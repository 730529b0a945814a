#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/helpers/json_read.h"
#include "app/main/state/integration_monitor_state.h"

// The lists the settings screens show: pending CFOP rules and the branches' certificates.

namespace {

// The body as a JSON list, or none when the reply is a refusal or holds something else.
std::optional<nlohmann::ordered_json> listBody(const Result<HttpResponse>& response) {
  if (!response || response->status >= 400) return std::nullopt;
  auto decoded = json_read::decode(response->body);
  if (!decoded || !decoded->is_array()) return std::nullopt;
  return std::move(decoded).value();
}

template <class Record>
QList<Record> recordsOf(const nlohmann::ordered_json& list) {
  QList<Record> records;
  for (const auto& element : list)
    if (element.is_object()) records.append(Record::fromJson(element));
  return records;
}

}  // namespace

QCoro::Task<> IntegrationMonitorState::loadCfopPendingRules() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  update(StateGroup::CfopRules, [this] { m_loadingCfopPendingRules = true; });
  std::optional<nlohmann::ordered_json> list;
  if (auto request = monitorRequest(m_context.urls, monitor_api::kPendingCfopRules))
    list = listBody(co_await m_context.http.send(std::move(request).value()));
  if (!guard) co_return;
  update(StateGroup::CfopRules, [&] {
    if (list) m_cfopPendingRules = recordsOf<CfopPendingRule>(*list);
    m_loadingCfopPendingRules = false;
  });
}

QCoro::Task<> IntegrationMonitorState::loadFiscalDocumentCertificates() {
  const auto guard = lifeGuard();
  auto request = monitorRequest(m_context.urls, monitor_api::kCertificates);
  if (!request) co_return;
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard) co_return;
  // A refusal or a JSON reply of another shape keeps the list; a failure or no JSON empties it.
  if (response && response->status >= 400) co_return;
  const auto decoded =
      response ? json_read::decode(response->body) : Result<nlohmann::ordered_json>();
  if (decoded && !decoded->is_array()) co_return;
  update(StateGroup::Certificates, [&] {
    m_certificateStatuses = decoded ? recordsOf<FiscalDocumentCertificateStatus>(*decoded)
                                    : QList<FiscalDocumentCertificateStatus>();
  });
}
