/*
 * Serves scripted HTTP replies to tests and records what was asked. The callback that the
 * constructor gives the server takes `m_mutex` and passes each request to the observer, the
 * credentials gate, the one-time replies, the standing routes and at last the virtual
 * `defaultReply`; the first of these to produce a reply ends the path. Setters take the same
 * mutex, so a test may change the script while requests arrive. Requests are read back from the
 * server's own record, which the waits poll while the Qt event loop runs. Scenario files are
 * merged along `basedOn`, installed as routes and then handed to `applyScenario`.
 */
#include "tests/support/app/fake_http_service.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTest>

#include "app/api/failure_texts/failure_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;

namespace {

// Pointer and size are both passed so that a body with zero bytes inside is kept whole; from the
// pointer alone the copy would stop at the first one.
QByteArray bytes(const std::string& text) {
  return QByteArray(text.data(), qsizetype(text.size()));
}

FakeHttpService::Request converted(const test_support::BackendRequest& request) {
  FakeHttpService::Request converted{
      bytes(request.method), bytes(request.target), {}, bytes(request.body), request.connection};
  for (const auto& [name, value] : request.headers)
    converted.headers.append({bytes(name), bytes(value)});
  return converted;
}

// Waits, running the Qt event loop, until `list` gives a request that `matches`.
std::optional<FakeHttpService::Request> firstMatch(
    const std::function<QList<FakeHttpService::Request>()>& list,
    const std::function<bool(const FakeHttpService::Request&)>& matches,
    std::chrono::milliseconds timeout) {
  // Filled from inside the wait's predicate. The bool that `qWaitFor` returns is dropped because
  // an empty `found` already says that the time ran out.
  std::optional<FakeHttpService::Request> found;
  (void)QTest::qWaitFor(
      [&] {
        // `list` is called anew on each poll, so requests that arrive during the wait are seen.
        // The scan starts at the front, so the earliest match wins.
        for (const FakeHttpService::Request& request : list())
          if (matches(request)) {
            found = request;
            return true;
          }
        return false;
      },
      int(timeout.count()));
  return found;
}

}  // namespace

QByteArray FakeHttpService::Request::path() const {
  // "/a?b=1" gives "/a"; a target without "?" is returned whole.
  const auto query = target.indexOf('?');
  return query < 0 ? target : target.left(query);
}

std::optional<QByteArray> FakeHttpService::Request::header(const QByteArray& name) const {
  // With a repeated header the first one wins. An absent header gives no value, which differs from
  // a header sent empty.
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

nlohmann::ordered_json FakeHttpService::Request::json() const {
  auto decoded = json_read::decode(body);
  // A discarded value is neither object, array nor null, so callers can reject a bad body with a
  // plain `is_object()` check.
  return decoded ? *decoded : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
}

std::optional<QList<FakeHttpService::FormPart>> FakeHttpService::Request::formParts() const {
  const QByteArray type = header("Content-Type").value_or(QByteArray());
  const auto at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return std::nullopt;
  // 9 is the length of "boundary=".
  QByteArray boundary = type.mid(at + 9);
  // For `"ab"` the closing quote is at index 3, so two characters are taken from index 1, leaving
  // ab.
  if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
  const QByteArray delimiter = "--" + boundary;

  QList<FormPart> parts;
  // The first delimiter is looked for without a line break before it, since the body may begin
  // with it. Later ones must follow a line break.
  qsizetype position = body.indexOf(delimiter);
  if (position < 0) return std::nullopt;
  // Each turn starts with `position` on the first dash of a delimiter. Only a return leaves the
  // loop: the list at the closing delimiter, nothing at the first malformed piece.
  for (;;) {
    position += delimiter.size();
    if (body.mid(position, 2) == "--") return parts;  // the closing delimiter
    if (body.mid(position, 2) != "\r\n") return std::nullopt;
    position += 2;
    // The line break before a delimiter belongs to the delimiter, so it is searched for together
    // with it and stays out of the part's body.
    const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), position);
    if (next < 0) return std::nullopt;
    const QByteArray raw = body.mid(position, next - position);
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    FormPart part;
    part.body = raw.mid(headEnd + 4);
    // Splitting at the line feed leaves a carriage return on each line, which `trimmed` removes.
    // Only the first colon separates, so a value may hold more of them.
    for (const QByteArray& line : raw.left(headEnd).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      const auto colon = trimmed.indexOf(':');
      if (colon < 0) return std::nullopt;
      part.headers.append({trimmed.left(colon), trimmed.mid(colon + 1).trimmed()});
    }
    for (const auto& [name, value] : part.headers) {
      if (name.compare("Content-Disposition", Qt::CaseInsensitive) != 0) continue;
      const auto quoted = [&value](const QByteArray& key) -> std::optional<QByteArray> {
        const QByteArray marker = key + "=\"";
        const auto start = value.indexOf(marker);
        if (start < 0) return std::nullopt;
        const auto from = start + marker.size();
        return value.mid(from, value.indexOf('"', from) - from);
      };
      // `filename="` itself contains `name="`, so the form with the semicolon is tried first: in
      // `form-data; filename="a.pem"; name="certificate"` a bare search would yield a.pem. The
      // bare search serves a header written without the space after the semicolon.
      part.name = quoted("; name").value_or(quoted("name").value_or(QByteArray()));
      part.fileName = quoted("filename");
    }
    parts.append(part);
    // `next` is at the carriage return; two further is the delimiter's first dash, where the loop
    // expects to start.
    position = next + 2;
  }
}

FakeHttpService::FakeHttpService() {
  m_server.reply_with([this](const test_support::BackendRequest& request) {
    // The lock is held for the whole reply, so the observer and `defaultReply` must not call
    // `route` or any other method that takes `m_mutex`: it is not recursive.
    std::lock_guard lock(m_mutex);
    if (m_stopped) return Reply::reset();
    return replyFor(request);
  });
}

FakeHttpService::~FakeHttpService() {
  // By now a derived service's members are gone, so this call is too late for them; it covers a
  // plain `FakeHttpService`. A second call only sets the flag again.
  stopServing();
}

void FakeHttpService::stopServing() {
  // Waiting for the lock lets a reply in progress finish; requests after that are reset before
  // they reach `defaultReply`.
  std::lock_guard lock(m_mutex);
  m_stopped = true;
}

QString FakeHttpService::baseUrl() const {
  return QString::fromStdString(m_server.base_url());
}

void FakeHttpService::route(const QByteArray& method, const QByteArray& path, Reply reply) {
  std::lock_guard lock(m_mutex);
  // A second reply for the same method and path replaces the first.
  m_routes[{method, path}] = std::move(reply);
}

void FakeHttpService::routeOnce(const QByteArray& method, const QByteArray& path, Reply reply) {
  std::lock_guard lock(m_mutex);
  // Several replies queue up and are given in the order they were added.
  m_once[{method, path}].append(std::move(reply));
}

void FakeHttpService::requireCredentials(CredentialsGate::Scheme scheme, QByteArray user,
                                         QByteArray password) {
  std::lock_guard lock(m_mutex);
  m_gate.emplace(scheme, std::move(user), std::move(password));
}

// The credentials gate and the observer stay in place.
void FakeHttpService::clearRoutes() {
  std::lock_guard lock(m_mutex);
  m_routes.clear();
  m_once.clear();
}

FakeHttpService::Reply FakeHttpService::json(int status, const nlohmann::ordered_json& body) {
  return Reply::json(status, json_read::encode(body).toStdString());
}

FakeHttpService::Reply FakeHttpService::text(int status, QByteArray body, QByteArray contentType) {
  Reply reply = Reply::json(status, body.toStdString());
  reply.content_type = contentType.toStdString();
  return reply;
}

// The caller holds `m_mutex`.
FakeHttpService::Reply FakeHttpService::replyFor(const test_support::BackendRequest& raw) {
  const Request request = converted(raw);
  if (m_observer) m_observer(request);
  // The gate comes before the routes, so a challenged request does not use up a one-time reply.
  if (m_gate)
    if (auto challenge = m_gate->challenge(request.header("Authorization"), request.connection))
      return std::move(*challenge);
  const std::pair key{request.method, request.path()};
  // A used-up queue stays in the map, hence the check for emptiness before `takeFirst`.
  if (auto once = m_once.find(key); once != m_once.end() && !once->second.isEmpty())
    return once->second.takeFirst();
  if (auto routed = m_routes.find(key); routed != m_routes.end()) return routed->second;
  return defaultReply(request);
}

FakeHttpService::Reply FakeHttpService::defaultReply(const Request& request) {
  return text(404, "sem roteiro no fake: " + request.method + ' ' + request.target);
}

void FakeHttpService::applyScenario(const nlohmann::ordered_json&) {}

QList<FakeHttpService::Request> FakeHttpService::requests() const {
  QList<Request> all;
  for (const auto& request : m_server.requests()) all.append(converted(request));
  return all;
}

QList<FakeHttpService::Request> FakeHttpService::requests(const QByteArray& method,
                                                          const QByteArray& path) const {
  QList<Request> matching;
  for (const Request& request : requests())
    if (request.method == method && request.path() == path) matching.append(request);
  return matching;
}

std::optional<FakeHttpService::Request> FakeHttpService::waitForRequest(
    const std::function<bool(const Request&)>& matches, std::chrono::milliseconds timeout) const {
  return firstMatch([this] { return requests(); }, matches, timeout);
}

std::optional<FakeHttpService::Request> FakeHttpService::waitForRequest(
    const QByteArray& method, const QByteArray& path, std::chrono::milliseconds timeout) const {
  return waitForRequest(
      [&](const Request& request) { return request.method == method && request.path() == path; },
      timeout);
}

std::optional<FakeHttpService::Request> FakeHttpService::waitForHeld(
    const QByteArray& method, const QByteArray& path, std::chrono::milliseconds timeout) const {
  return firstMatch(
      [this] {
        QList<Request> held;
        for (const auto& request : m_server.held_requests()) held.append(converted(request));
        return held;
      },
      [&](const Request& request) { return request.method == method && request.path() == path; },
      timeout);
}

void FakeHttpService::observeRequests(std::function<void(const Request&)> observer) {
  std::lock_guard lock(m_mutex);
  m_observer = std::move(observer);
}

void FakeHttpService::releaseHolds() {
  m_server.release_holds();
}

void FakeHttpService::releaseHangs() {
  m_server.release_hangs();
}

QString FakeHttpService::scenarioPath(const QString& nameOrPath) {
  return nameOrPath.contains(u'/')
             ? nameOrPath
             : QStringLiteral(TOLVARA_SCENARIO_DIR) + u'/' + nameOrPath + u".json"_s;
}

nlohmann::ordered_json FakeHttpService::readScenario(const QString& nameOrPath) {
  return readScenario(nameOrPath, 0);
}

nlohmann::ordered_json FakeHttpService::readScenario(const QString& nameOrPath, int depth) {
  // A chain this long is a scenario naming itself, directly or not.
  constexpr int kLongestChain = 8;
  const QString path = scenarioPath(nameOrPath);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "scenario not found: " << path.toStdString();
    return nlohmann::ordered_json::object();
  }
  auto decoded = json_read::decode(file.readAll());
  if (!decoded) {
    ADD_FAILURE() << path.toStdString() << ": " << failureText(decoded.failure()).toStdString();
    return nlohmann::ordered_json::object();
  }
  const auto base = decoded->find("basedOn");
  if (base == decoded->end()) return *decoded;
  // The scenario asked for has depth 0, so up to eight bases may follow it. One that names itself
  // is read nine times, then reported.
  if (!base->is_string() || depth >= kLongestChain) {
    ADD_FAILURE() << path.toStdString() << ": \"basedOn\" names no scenario it can start from";
    return nlohmann::ordered_json::object();
  }
  // The base is read first and this file's keys are laid over it. Its routes are appended, and as
  // `route` replaces earlier entries, they win over the base's for the same method and path.
  nlohmann::ordered_json scenario =
      readScenario(QString::fromStdString(base->get<std::string>()), depth + 1);
  for (const auto& [key, value] : decoded->items()) {
    if (key == "basedOn") continue;
    if (key == "routes" && scenario.contains("routes"))
      for (const auto& route : value) scenario["routes"].push_back(route);
    else
      scenario[key] = value;
  }
  return scenario;
}

void FakeHttpService::loadScenario(const QString& nameOrPath) {
  const auto scenario = readScenario(nameOrPath);
  for (const auto& route : json_read::member(scenario, "routes")) {
    // A string body is sent as it stands, so a scenario can script malformed JSON; any other value
    // is encoded. Without a body the reply is empty.
    Reply reply = route.contains("body") && !route["body"].is_string()
                      ? json(route.value("status", 200), route["body"])
                      : text(route.value("status", 200),
                             QByteArray::fromStdString(route.value("body", std::string())),
                             "application/json");
    reply.delay = std::chrono::milliseconds(route.value("delayMs", 0));
    if (route.value("hold", false)) reply = Reply::held(std::move(reply));
    // `this->` is needed because the loop variable hides the method of the same name.
    this->route(QByteArray::fromStdString(route.value("method", std::string("GET"))),
                QByteArray::fromStdString(route.value("path", std::string())), std::move(reply));
  }
  // Taken only after the loop, since `route` locks the same mutex for each entry.
  std::lock_guard lock(m_mutex);
  applyScenario(scenario);
}
