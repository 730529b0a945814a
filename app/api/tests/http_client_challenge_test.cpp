#include <gtest/gtest.h>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/multipart.h"
#include "app/api/service_call.h"
#include "tests/support/app/fake_http_service.h"

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Scheme = CredentialsGate::Scheme;

namespace {

// A request of each kind that may change something on its peer.
struct ChallengedCase {
  const char* what;
  const Endpoint* endpoint;
  PathArgs args;
  RequestBody body;
};

std::vector<ChallengedCase> challengedCases() {
  MultipartBody form;
  form.fields.append({u"passphrase"_s, u"x"_s});
  form.files.append({u"certificate"_s, u"a.pfx"_s, "PFX"});
  const PathArgs branch{{u"branchId"_s, u"b1"_s}};
  return {
      {"POST with a JSON body",
       &monitor_api::kApprovePriceReturn,
       {{u"id"_s, u"14"_s}},
       nlohmann::ordered_json{{"note", "x"}}},
      {"POST multipart", &monitor_api::kCertificateUpload, branch, form},
      {"PUT", &monitor_api::kSettingsSave, {}, nlohmann::ordered_json{{"pollingMinutes", 15}}},
      {"DELETE", &monitor_api::kCertificateDelete, branch, {}},
  };
}

std::string traceOf(Scheme scheme, const ChallengedCase& c) {
  return std::string(c.what) + (scheme == Scheme::Basic ? ", Basic" : ", NTLM");
}

QByteArray pathOf(const ChallengedCase& c) {
  return serviceRequest(u"http://127.0.0.1"_s, *c.endpoint, c.args, {}, c.body)
      ->url.path(QUrl::FullyEncoded)
      .toUtf8();
}

const QString kUser = u"operador"_s;
const QString kPassword = u"s3nha"_s;

// A peer asking for credentials in `scheme`, the case's path answered by `reply`.
struct ChallengingPeer {
  ChallengingPeer(Scheme scheme, const ChallengedCase& c, Reply reply) {
    service.requireCredentials(scheme, kUser.toUtf8(), kPassword.toUtf8());
    service.route(c.endpoint->method.toByteArray(), pathOf(c), std::move(reply));
  }
  // The base URL with credentials in it, as an operator may write it.
  QString base(const QString& user = kUser, const QString& password = kPassword) const {
    QUrl url(service.baseUrl());
    url.setUserName(user);
    url.setPassword(password);
    return url.toString();
  }
  FakeHttpService service;
};

// What carried the credentials: "none", Basic's whole value, or the NTLM message's type.
QByteArray credentialsOf(const FakeHttpService::Request& request) {
  const QByteArray authorization = request.header("Authorization").value_or(QByteArray());
  if (authorization.isEmpty()) return "none";
  if (!authorization.startsWith("NTLM ")) return authorization;
  const QByteArray message = QByteArray::fromBase64(authorization.mid(5));
  return "NTLM " + QByteArray::number(message.size() > 8 ? int(message[8]) : 0);
}

bool authenticated(const FakeHttpService::Request& request) {
  const QByteArray credentials = credentialsOf(request);
  return credentials.startsWith("Basic") || credentials == "NTLM 3";
}

// Each request as the peer read it, a form by its parts (its boundary is drawn afresh).
QList<QByteArray> seenBy(const FakeHttpService& peer) {
  QList<QByteArray> seen;
  for (const auto& request : peer.requests()) {
    QByteArray body = request.body;
    if (const auto parts = request.formParts()) {
      body.clear();
      for (const auto& part : *parts) body += part.name + '=' + part.body + ';';
    }
    seen.append(request.method + ' ' + request.target + ' ' + credentialsOf(request) + ' ' + body);
  }
  return seen;
}

// Sends the request by a plain manager of Qt's own, whose exchange with the peer is the one to
// have; the answer's status.
int sendAsQtDoes(const HttpRequest& request) {
  QNetworkAccessManager manager;
  manager.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest plain(request.url);
  plain.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  for (const auto& [name, value] : request.headers) plain.setRawHeader(name, value);
  QNetworkReply* reply = nullptr;
  if (request.multipart) {
    QHttpMultiPart* form = toHttpMultiPart(*request.multipart, nullptr);
    reply = manager.sendCustomRequest(plain, request.method, form);
    form->setParent(reply);
  } else {
    reply = manager.sendCustomRequest(plain, request.method, request.body.value_or(QByteArray()));
  }
  EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  delete reply;
  return status;
}

// Sends the case's request to a peer challenging in `scheme`, and the same by Qt's own manager
// to another such peer.
void meetTheChallenge(HttpClient& http, Scheme scheme, const ChallengedCase& c) {
  const Reply answer = Reply::json(200, R"({"done":true})");
  ChallengingPeer ours(scheme, c, answer);
  ChallengingPeer qts(scheme, c, answer);
  const auto result =
      QCoro::waitFor(http.send(*serviceRequest(ours.base(), *c.endpoint, c.args, {}, c.body)));
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  if (scheme == Scheme::Ntlm && std::holds_alternative<std::monostate>(c.body)) {
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(ours.service.requests().size(), 1);
    return;
  }
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, QByteArray(R"({"done":true})"));
  EXPECT_EQ(sendAsQtDoes(*serviceRequest(qts.base(), *c.endpoint, c.args, {}, c.body)), 200);
  EXPECT_EQ(seenBy(ours.service), seenBy(qts.service));
}

class HttpClientChallengeTest : public ::testing::Test {
 protected:
  Durations durations = Durations::forTests();
  HttpClient http{durations};
};

}  // namespace

// A peer that asks for credentials answers: the request is sent again with them, body and all,
// and ends with the peer's answer, exchanged with the peer as Qt's own manager would.
// NTLM takes two challenges on one connection; a request without a body ends with the first
// one, as nothing tells whether such a request went out again between them.
TEST_F(HttpClientChallengeTest, AChallengeIsMetWithTheCredentialsOfTheBaseUrl) {
  for (const Scheme scheme : {Scheme::Basic, Scheme::Ntlm}) {
    for (const auto& c : challengedCases()) {
      SCOPED_TRACE(traceOf(scheme, c));
      meetTheChallenge(http, scheme, c);
    }
  }
}

// Once it carries the credentials, a request met by a closed connection is as any other: it
// ends in the transport failure, seen by the peer once.
TEST_F(HttpClientChallengeTest, AnAuthenticatedRequestMetByAClosedConnectionIsSentOnce) {
  const std::vector<ChallengedCase> cases = challengedCases();
  const struct {
    Scheme scheme;
    const ChallengedCase& request;
  } dropped[] = {{Scheme::Basic, cases[0]}, {Scheme::Basic, cases[3]}, {Scheme::Ntlm, cases[0]}};
  for (const auto& d : dropped) {
    const ChallengedCase& c = d.request;
    SCOPED_TRACE(traceOf(d.scheme, c));
    ChallengingPeer peer(d.scheme, c, Reply::drop());
    const auto result =
        QCoro::waitFor(http.send(*serviceRequest(peer.base(), *c.endpoint, c.args, {}, c.body)));
    EXPECT_EQ(result.ok() ? QString() : result.failure().message, u"Connection closed"_s);
    int sentWithCredentials = 0;
    for (const auto& request : peer.service.requests(c.endpoint->method.toByteArray(), pathOf(c)))
      sentWithCredentials += authenticated(request);
    EXPECT_EQ(sentWithCredentials, 1) << seenBy(peer.service).join('\n').toStdString();
  }
}

// Credentials the peer refuses, or none to give: the challenge is the peer's answer, as it is
// to Qt's own manager, never a connection closed.
TEST_F(HttpClientChallengeTest, AChallengeNotMetIsThePeersAnswer) {
  const std::vector<ChallengedCase> cases = challengedCases();
  const struct {
    Scheme scheme;
    QString user;
    QString password;
    const ChallengedCase& request;
  } unmet[] = {
      {Scheme::Basic, kUser, u"errada"_s, cases[0]},
      {Scheme::Basic, kUser, u"errada"_s, cases[3]},
      {Scheme::Ntlm, u"outro"_s, kPassword, cases[0]},
      {Scheme::Ntlm, {}, {}, cases[1]},
  };
  for (const auto& u : unmet) {
    const ChallengedCase& c = u.request;
    SCOPED_TRACE(traceOf(u.scheme, c) + ", user " + u.user.toStdString());
    ChallengingPeer peer(u.scheme, c, Reply::json(200, R"({"done":true})"));
    const auto result = QCoro::waitFor(
        http.send(*serviceRequest(peer.base(u.user, u.password), *c.endpoint, c.args, {}, c.body)));
    EXPECT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
    if (!result.ok()) continue;
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(result->body, QByteArray("credenciais pedidas"));
  }
}
