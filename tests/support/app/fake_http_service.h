#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "fake_backend.hpp"
#include "tests/support/app/credentials_gate.h"

// A service stand-in for the app's tests on a fresh loopback port: every request recorded
// exactly (method, raw target, headers in order, body bytes), replies scripted per route
// (status, body, delay, hold until released, cut-off, close without answer), and what is not
// scripted answered by the service's own defaults.
class FakeHttpService {
 public:
  using Reply = test_support::BackendReply;

  // One part of a multipart/form-data body, as a server would read it.
  struct FormPart {
    QByteArray name;
    std::optional<QByteArray> fileName;  // the Content-Disposition value, still escaped
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
  };

  struct Request {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::size_t connection = 0;  // the accepted connection that carried it, counted from 1

    QByteArray path() const;                                         // the target without its query
    std::optional<QByteArray> header(const QByteArray& name) const;  // any letter case
    nlohmann::ordered_json json() const;  // the body parsed; discarded when not JSON
    // The parts of a multipart/form-data body in order; none when it is not one.
    std::optional<QList<FormPart>> formParts() const;
  };

  FakeHttpService();
  virtual ~FakeHttpService();
  FakeHttpService(const FakeHttpService&) = delete;
  FakeHttpService& operator=(const FakeHttpService&) = delete;

  QString baseUrl() const;  // "http://127.0.0.1:PORT"

  // Every later request for `method` and `path` (no query) gets this reply.
  void route(const QByteArray& method, const QByteArray& path, Reply reply);
  // Only the next such request gets it; then the route answers as before.
  void routeOnce(const QByteArray& method, const QByteArray& path, Reply reply);
  void clearRoutes();
  // Every later request must carry these credentials in `scheme` before any route answers it;
  // one without them gets the scheme's challenge.
  void requireCredentials(CredentialsGate::Scheme scheme, QByteArray user, QByteArray password);

  static Reply json(int status, const nlohmann::ordered_json& body);
  static Reply text(int status, QByteArray body, QByteArray contentType = "text/plain");

  QList<Request> requests() const;
  QList<Request> requests(const QByteArray& method, const QByteArray& path) const;
  // Waits, running the Qt event loop, until a request matches; the match or none.
  std::optional<Request> waitForRequest(
      const std::function<bool(const Request&)>& matches,
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  std::optional<Request> waitForRequest(
      const QByteArray& method, const QByteArray& path,
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Waits, running the Qt event loop, until a request for `method` and `path` is held: a
  // release after it answers that request. A request an action sends to a held route is waited
  // for here, not with `waitForRequest`, which an earlier request of that route also matches.
  std::optional<Request> waitForHeld(
      const QByteArray& method, const QByteArray& path,
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Every request, as it arrives, is also handed to `observer`, on a server thread.
  void observeRequests(std::function<void(const Request&)> observer);

  void releaseHolds();  // answers every held request
  void releaseHangs();  // closes every connection left without an answer

  // A JSON scenario of `tests/support/app/scenarios/` (or a path): its "routes" are installed
  // (one with "hold": true answering only once the holds are released) and the whole document
  // handed to `applyScenario` for the service's own keys.
  void loadScenario(const QString& nameOrPath);
  // A scenario with "basedOn" is the one it names with its own keys in place of that one's,
  // except its "routes", which come after that one's.
  static nlohmann::ordered_json readScenario(const QString& nameOrPath);
  // The file a scenario's name stands for; a text with a "/" is a path already.
  static QString scenarioPath(const QString& nameOrPath);

 protected:
  // The reply for a request no route covers. Runs on a server thread, under the service's lock.
  virtual Reply defaultReply(const Request& request);
  virtual void applyScenario(const nlohmann::ordered_json& scenario);
  // Derived services call this first in their destructors: no request reaches them afterwards.
  void stopServing();

  mutable std::mutex m_mutex;

 private:
  Reply replyFor(const test_support::BackendRequest& request);
  static nlohmann::ordered_json readScenario(const QString& nameOrPath, int depth);

  bool m_stopped = false;
  std::function<void(const Request&)> m_observer;
  std::map<std::pair<QByteArray, QByteArray>, Reply> m_routes;
  std::map<std::pair<QByteArray, QByteArray>, QList<Reply>> m_once;
  std::optional<CredentialsGate> m_gate;
  test_support::FakeBackend m_server;
};
