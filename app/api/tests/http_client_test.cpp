#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTcpServer>
#include <QTest>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/redirect.h"
#include "app/api/service_call.h"
#include "app/api/service_urls.h"
#include "tests/support/app/fake_monitor_backend.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeHttpService::Reply;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  HttpRequest request(const Endpoint& endpoint, PathArgs args = {}, Query query = {},
                      RequestBody body = {}) {
    auto built = serviceRequest(urls.monitor, endpoint, args, query, std::move(body));
    EXPECT_TRUE(built.ok());
    return *built;
  }
  Result<HttpResponse> send(HttpRequest request) {
    return QCoro::waitFor(http.send(std::move(request)));
  }

  FakeMonitorBackend fake;
  ServiceUrls urls{fake.baseUrl(), fake.baseUrl(), {}};
  Durations durations = Durations::forTests();
  HttpClient http{durations};
};

MultipartBody smallForm() {
  MultipartBody form;
  form.fields.append({u"passphrase"_s, u"x"_s});
  form.files.append({u"certificate"_s, u"a.pfx"_s, "PFX"});
  return form;
}

// A port nothing listens on: bound, read back and closed again.
quint16 closedPort() {
  QTcpServer server;
  EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

}  // namespace

TEST_F(HttpClientTest, HeldReplyEndsInTheTotalTimeOut) {
  durations.set(Dur::TimeoutSettingsCurrent, 300ms);
  fake.route("GET", "/api/monitor/settings/current", Reply::held(Reply::json(200, "{}")));
  const auto result = send(request(monitor_api::kSettingsCurrent));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().kind, Failure::Kind::Timeout);
  EXPECT_EQ(failureText(result.failure()),
            u"TimeoutException after 0:00:00.300000: Future not completed"_s);
  EXPECT_TRUE(formatConnectionError(result.failure()).contains(u"conexao.xml"_s));
  fake.releaseHolds();
}

// The deadline counts from the call: waiting for a free connection is part of it. Six
// connections per host: the seventh request waits for the first reply (1 s), then takes 1 s
// itself, past its 1.5 s; the six before it end well inside.
TEST_F(HttpClientTest, TimeOutIncludesTheQueue) {
  durations.set(Dur::TimeoutSettingsCurrent, 1500ms);
  Reply slow = Reply::json(200, "{}");
  slow.delay = 1000ms;
  fake.route("GET", "/api/monitor/settings/current", slow);
  std::vector<QCoro::Task<Result<HttpResponse>>> tasks;
  for (int i = 0; i < 7; ++i) tasks.push_back(http.send(request(monitor_api::kSettingsCurrent)));
  for (int i = 0; i < 6; ++i) {
    const auto result = QCoro::waitFor(tasks[i]);
    EXPECT_TRUE(result.ok()) << i << " " << failureText(result.failure()).toStdString();
  }
  const auto queued = QCoro::waitFor(tasks[6]);
  ASSERT_FALSE(queued.ok());
  EXPECT_EQ(queued.failure().kind, Failure::Kind::Timeout);
}

TEST_F(HttpClientTest, ClosedPortGivesTheClientFailure) {
  const ServiceUrls nowhere{u"http://127.0.0.1:%1"_s.arg(closedPort()), {}, {}};
  const auto result =
      QCoro::waitFor(http.send(*serviceRequest(nowhere.monitor, monitor_api::kSettingsCurrent)));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  EXPECT_TRUE(failureText(result.failure()).contains(u"refused"_s, Qt::CaseInsensitive))
      << failureText(result.failure()).toStdString();
  EXPECT_TRUE(formatConnectionError(result.failure())
                  .startsWith(u"Nao foi possivel falar com o monitor local."_s));
}

// A body shorter than announced is a broken exchange, never a short success.
TEST_F(HttpClientTest, ResetAndCutOffRepliesAreClientFailures) {
  fake.route("GET", "/api/monitor/products", Reply::reset());
  fake.route("GET", "/api/monitor/products/audit-logs",
             Reply::cut_off(R"([{"id":1},{"id":2}])", 8));
  for (const Endpoint* endpoint : {&monitor_api::kProducts, &monitor_api::kAuditLogs}) {
    const auto result = send(request(*endpoint));
    ASSERT_FALSE(result.ok()) << endpoint->path.toString().toStdString() << " " << result->status
                              << " " << result->body.toStdString();
    EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  }
}

TEST_F(HttpClientTest, StatusesAreResponsesWithTheirBodies) {
  const struct {
    int status;
    QByteArray body;
  } cases[] = {{200, "[]"},
               {204, ""},
               {400, "Filial sem chave."},
               {401, ""},
               {404, "{\"error\":\"nao achei\"}"},
               {409, "ocupado"},
               {500, "falhou"},
               {502, ""},
               {503, "manutencao"}};
  for (const auto& c : cases) {
    fake.routeOnce("GET", "/api/monitor/products",
                   FakeHttpService::text(c.status, c.body, "application/json"));
    const auto result = send(request(monitor_api::kProducts));
    ASSERT_TRUE(result.ok()) << c.status << " " << failureText(result.failure()).toStdString();
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->body, c.body) << c.status;
  }
  fake.routeOnce("GET", "/api/monitor/products", FakeHttpService::text(404, ""));
  EXPECT_EQ(responseMessage(*send(request(monitor_api::kProducts))), u"HTTP 404"_s);
}

// The certificate upload's deadline covers sending and the reply's head; a body that then
// arrives slowly is read whole. The same reply under a total deadline times out.
TEST_F(HttpClientTest, HeadOnlyDeadlinePassesASlowBody) {
  durations.set(Dur::TimeoutCertificateUpload, 400ms);
  durations.set(Dur::TimeoutCertificateDelete, 400ms);
  const std::string body = R"({"branchId":"b1","hasCertificate":true,"status":"ready"})";
  const QByteArray path = "/api/monitor/fiscal-documents/certificates/b1";
  fake.route("POST", path, Reply::trickle(body, 4, 250ms));
  fake.route("DELETE", path, Reply::trickle(body, 4, 250ms));

  MultipartBody form;
  form.fields.append({u"passphrase"_s, u"x"_s});
  form.files.append({u"certificate"_s, u"a.pfx"_s, "PFX"});
  HttpRequest upload =
      request(monitor_api::kCertificateUpload, {{u"branchId"_s, u"b1"_s}}, {}, std::move(form));
  const auto uploaded = send(upload);
  ASSERT_TRUE(uploaded.ok()) << failureText(uploaded.failure()).toStdString();
  EXPECT_EQ(uploaded->status, 200);
  EXPECT_EQ(uploaded->body, QByteArray::fromStdString(body));

  const auto removed = send(request(monitor_api::kCertificateDelete, {{u"branchId"_s, u"b1"_s}}));
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.failure().kind, Failure::Kind::Timeout);
}

// The head of a redirect followed is not yet the answer: the deadline runs on across the hop,
// and a target that holds its head back ends in the time-out at the bound.
TEST_F(HttpClientTest, HeadOnlyDeadlineBoundsEveryHopUpToTheAnswer) {
  durations.set(Dur::TimeoutCertificateUpload, 400ms);
  const QByteArray held = "/api/monitor/held";
  fake.route("POST", held, Reply::held(Reply::json(200, "{}")));
  fake.route("GET", held, Reply::held(Reply::json(200, "{}")));
  const auto uploadRedirectedBy = [&](int status) {
    SCOPED_TRACE(status);
    fake.routeOnce("POST", "/api/monitor/fiscal-documents/certificates/b1",
                   Reply::redirect(fake.baseUrl().toStdString() + held.toStdString(), status));
    std::optional<Result<HttpResponse>> upload;
    QObject waiting;  // gone with `upload`, should the upload outlive the wait
    QCoro::connect(http.send(request(monitor_api::kCertificateUpload, {{u"branchId"_s, u"b1"_s}},
                                     {}, smallForm())),
                   &waiting, [&](Result<HttpResponse> result) { upload = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return upload.has_value(); }, 10000));
    ASSERT_FALSE(upload->ok()) << (*upload)->status;
    EXPECT_EQ(failureText(upload->failure()),
              u"TimeoutException after 0:00:00.400000: Future not completed"_s);
  };
  uploadRedirectedBy(307);
  uploadRedirectedBy(303);
  EXPECT_EQ(fake.requests("POST", held).size(), 1);
  EXPECT_EQ(fake.requests("GET", held).size(), 1);
  fake.releaseHolds();
}

TEST_F(HttpClientTest, MultipartFieldsInOrderWithAnEscapedFileName) {
  fake.route("POST", "/api/monitor/fiscal-documents/certificates/filial%201",
             Reply::json(200, "{}"));
  const QByteArray archive("\x30\x82\x00\x01\r\n--\x00\xff", 10);
  MultipartBody form;
  form.fields = {
      {u"passphrase"_s, u""_s}, {u"environment"_s, u"producao"_s}, {u"enabled"_s, u"true"_s}};
  form.files = {{u"certificate"_s, u"certificado \"A1\"\r\nX-Injected: 1.pfx"_s, archive}};
  const auto result =
      send(request(monitor_api::kCertificateUpload, {{u"branchId"_s, u"filial 1"_s}}, {}, form));
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();

  const auto sent = fake.requests();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].target, QByteArray("/api/monitor/fiscal-documents/certificates/filial%201"));
  EXPECT_TRUE(sent[0].header("Content-Type")->startsWith("multipart/form-data; boundary="));
  const auto parts = sent[0].formParts();
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 4);
  EXPECT_EQ((*parts)[0].name, QByteArray("passphrase"));
  EXPECT_EQ((*parts)[0].body, QByteArray());
  EXPECT_FALSE((*parts)[0].fileName);
  EXPECT_EQ((*parts)[1].name, QByteArray("environment"));
  EXPECT_EQ((*parts)[1].body, QByteArray("producao"));
  EXPECT_EQ((*parts)[2].name, QByteArray("enabled"));
  EXPECT_EQ((*parts)[2].body, QByteArray("true"));
  EXPECT_EQ((*parts)[3].name, QByteArray("certificate"));
  EXPECT_EQ((*parts)[3].fileName, QByteArray("certificado %22A1%22X-Injected: 1.pfx"));
  EXPECT_EQ((*parts)[3].body, archive);
  EXPECT_EQ((*parts)[3].headers.size(), 2);  // no header smuggled in by the name
}

// What leaves is exactly what was built: a JSON body with one content type, a bodiless request
// with neither body nor content type.
TEST_F(HttpClientTest, RequestsByteForByte) {
  fake.route("PUT", "/api/monitor/settings", Reply::json(200, "{}"));
  fake.route("POST", "/api/monitor/brivex/returns/check-now", Reply::json(200, "{}"));
  const nlohmann::ordered_json body{{"webhookUrl", ""}, {"pollingMinutes", 15}, {"a", "ç"}};
  ASSERT_TRUE(send(request(monitor_api::kSettingsSave, {}, {}, body)).ok());
  ASSERT_TRUE(send(request(monitor_api::kReturnsCheckNow)).ok());

  const auto sent = fake.requests();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].method, QByteArray("PUT"));
  EXPECT_EQ(sent[0].body, QByteArray(R"({"webhookUrl":"","pollingMinutes":15,"a":"ç"})"));
  int contentTypes = 0;
  for (const auto& [name, value] : sent[0].headers)
    if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
      ++contentTypes;
      EXPECT_EQ(value, QByteArray("application/json"));
    }
  EXPECT_EQ(contentTypes, 1);

  EXPECT_EQ(sent[1].method, QByteArray("POST"));
  EXPECT_EQ(sent[1].target, QByteArray("/api/monitor/brivex/returns/check-now"));
  EXPECT_TRUE(sent[1].body.isEmpty());
  EXPECT_FALSE(sent[1].header("Content-Type"));
  EXPECT_EQ(sent[1].header("Content-Length").value_or("0"), QByteArray("0"));
  EXPECT_FALSE(sent[1].header("Transfer-Encoding"));
  for (const auto& request : sent)
    EXPECT_FALSE(request.header("Upgrade")) << request.target.toStdString();
}

TEST_F(HttpClientTest, RawTargetKeepsTheEncoding) {
  fake.route("POST", "/api/monitor/pricing/price-returns/a%2Bb%20c/approve",
             Reply::json(200, "{}"));
  fake.route("GET", "/api/monitor/products", Reply::json(200, "[]"));
  ASSERT_TRUE(send(request(monitor_api::kApprovePriceReturn, {{u"id"_s, u"a+b c"_s}})).ok());
  ASSERT_TRUE(send(request(monitor_api::kProducts, {},
                           {{u"search"_s, u"filial%201"_s},
                            {u"branchId"_s, u"filial 1"_s},
                            {u"page"_s, u"1"_s}}))
                  .ok());
  const auto sent = fake.requests();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].target, QByteArray("/api/monitor/pricing/price-returns/a%2Bb%20c/approve"));
  EXPECT_EQ(sent[1].target,
            QByteArray("/api/monitor/products?search=filial%25201&branchId=filial%201&page=1"));
}

// Status polls never wait behind screen work, and long work never takes the screens' slots.
TEST_F(HttpClientTest, LanesDoNotQueueBehindEachOther) {
  fake.route("GET", "/api/monitor/products", Reply::held(Reply::json(200, "[]")));
  fake.route("POST", "/api/monitor/sped/0200/send-now", Reply::held(Reply::json(200, "{}")));
  std::vector<QCoro::Task<Result<HttpResponse>>> held;
  for (int i = 0; i < 6; ++i) held.push_back(http.send(request(monitor_api::kProducts)));
  for (int i = 0; i < 7; ++i) held.push_back(http.send(request(monitor_api::kSend0200Now)));
  ASSERT_TRUE(fake.waitForRequest([&](const auto&) { return fake.requests().size() == 13; }));

  const auto activity = send(request(monitor_api::kBrivexActivity));
  ASSERT_TRUE(activity.ok()) << failureText(activity.failure()).toStdString();
  EXPECT_EQ(activity->status, 200);

  fake.releaseHolds();
  for (auto& task : held) {
    const auto result = QCoro::waitFor(task);
    ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  }
}

// A reply past its request's bound fails and is never held whole: refused by its announced
// length as soon as the head is in (that body would take an hour), or, without a length, as
// soon as its bytes pass the bound (that stream never ends). Within the bound a reply arrives
// whole, streamed or not, and the default bound takes far more than any of the app's replies.
TEST_F(HttpClientTest, AReplysBodyIsBoundedByItsRequest) {
  const std::string over(4096, 'x');
  const std::string bound(2048, 'y');
  const std::string large(8 << 20, 'z');
  const struct {
    const char* what;
    Reply reply;
    std::optional<qint64> maxReplyBytes;  // none: the default
    const std::string* body;              // none: refused
  } cases[] = {
      {"announced past the bound", Reply::trickle(over, 1, std::chrono::hours(1)), 2048, nullptr},
      {"streamed past the bound", Reply::stream(over, 8, true), 2048, nullptr},
      {"announced at the bound", Reply::json(200, bound), 2048, &bound},
      {"streamed to the bound", Reply::stream(bound, 4), 2048, &bound},
      {"large, within the default", Reply::stream(large, 64), std::nullopt, &large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake.routeOnce("GET", "/api/monitor/products", c.reply);
    HttpRequest products = request(monitor_api::kProducts);
    if (c.maxReplyBytes) products.maxReplyBytes = *c.maxReplyBytes;
    const auto result = send(products);
    if (!c.body) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
      EXPECT_EQ(failureText(result.failure()), u"Resposta maior que o limite de 2 KB."_s)
          << failureText(result.failure()).toStdString();
      continue;
    }
    ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body.size(), qsizetype(c.body->size()));
    EXPECT_TRUE(result->body == QByteArray::fromStdString(*c.body));
  }
  EXPECT_EQ(HttpRequest{}.maxReplyBytes, qint64(64) << 20);
}

// At exit the client aborts what is still in flight, and every waiting flow resumes and ends.
TEST_F(HttpClientTest, DestroyingTheClientEndsEveryWait) {
  fake.route("GET", "/api/monitor/products", Reply::held(Reply::json(200, "[]")));
  auto client = std::make_unique<HttpClient>(durations);
  std::optional<Result<HttpResponse>> outcome;
  QCoro::connect(client->send(request(monitor_api::kProducts)), &http,
                 [&](Result<HttpResponse> result) { outcome = std::move(result); });
  ASSERT_TRUE(fake.waitForRequest("GET", "/api/monitor/products"));
  client.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
  ASSERT_FALSE(outcome->ok());
  EXPECT_EQ(outcome->failure().kind, Failure::Kind::Client);
  fake.releaseHolds();
}

namespace {

// A request of each kind the app sends, on a path the fake drops once.
struct DroppedCase {
  const char* what;
  const Endpoint* endpoint;
  PathArgs args;
  RequestBody body;
  bool idempotent;
};

std::vector<DroppedCase> droppedCases() {
  const PathArgs branch{{u"branchId"_s, u"b1"_s}};
  return {
      {"POST with a JSON body",
       &monitor_api::kApprovePriceReturn,
       {{u"id"_s, u"14"_s}},
       nlohmann::ordered_json{{"note", "x"}},
       false},
      {"POST without a body", &monitor_api::kPriceReturnsCheckNow, {}, {}, false},
      {"POST on the long lane",
       &monitor_api::kSend0200Now,
       {},
       nlohmann::ordered_json::object(),
       false},
      {"POST multipart", &monitor_api::kCertificateUpload, branch, smallForm(), false},
      {"PUT",
       &monitor_api::kSettingsSave,
       {},
       nlohmann::ordered_json{{"pollingMinutes", 15}},
       false},
      {"DELETE", &monitor_api::kCertificateDelete, branch, {}, false},
      {"GET", &monitor_api::kProducts, {}, {}, true},
  };
}

// Sends the case's request, after a first answered one on the same connection when
// `keptAlive`, to a peer that drops it once and answers it afterwards.
void sendToADroppingPeer(const DroppedCase& c, bool keptAlive, const Durations& durations) {
  FakeMonitorBackend peer;
  const QString base = peer.baseUrl();
  const QByteArray method = c.endpoint->method.toByteArray();
  auto built = serviceRequest(base, *c.endpoint, c.args, {}, c.body);
  ASSERT_TRUE(built.ok());
  const QByteArray path = built->url.path(QUrl::FullyEncoded).toUtf8();
  peer.route(method, path, Reply::json(200, R"({"later":true})"));
  peer.routeOnce(method, path, Reply::drop());
  HttpClient client{durations};
  if (keptAlive) {
    auto first = serviceRequest(base, monitor_api::kSettingsCurrent);
    ASSERT_TRUE(QCoro::waitFor(client.send(*first)).ok());
  }

  const auto result = QCoro::waitFor(client.send(*built));
  const auto seen = peer.requests(method, path);
  ASSERT_FALSE(seen.isEmpty());
  // Each long request has connections of its own: for it, every connection is fresh.
  if (keptAlive && c.endpoint->lane != Lane::Long) {
    EXPECT_EQ(seen[0].connection, 1u) << "the request rode the kept-alive connection";
  }
  if (c.idempotent) {
    ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
    EXPECT_EQ(result->body, QByteArray(R"({"later":true})"));
    EXPECT_LE(seen.size(), 2);
    return;
  }
  EXPECT_EQ(seen.size(), 1);
  ASSERT_FALSE(result.ok()) << result->status;
  EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
  // The words a GET that met the same gets.
  EXPECT_EQ(result.failure().message, u"Connection closed"_s);
  EXPECT_TRUE(formatConnectionError(result.failure())
                  .startsWith(u"Nao foi possivel falar com o monitor local."_s));
}

}  // namespace

// A peer that reads a request whole and closes the connection without a word (it died, or a
// proxy dropped it) may have carried the request out. Only a request whose repetition changes
// nothing is sent again on its own; any other ends in the transport failure, seen by the peer
// once. Both on a kept-alive connection, which a first answer leaves open, and on a fresh one.
TEST_F(HttpClientTest, ARequestMetByAClosedConnectionIsSentAgainOnlyWhenIdempotent) {
  for (const bool keptAlive : {true, false}) {
    for (const auto& c : droppedCases()) {
      SCOPED_TRACE(std::string(c.what) + (keptAlive ? ", kept-alive connection" : ", fresh"));
      sendToADroppingPeer(c, keptAlive, durations);
    }
  }
}

// An answer tells the request arrived: a redirect that keeps the method takes the body on to
// where it points, once.
TEST_F(HttpClientTest, ARedirectThatKeepsTheMethodCarriesTheBodyOn) {
  const QByteArray from = "/api/monitor/pricing/price-returns/14/approve";
  const QByteArray to = "/api/monitor/pricing/price-returns/15/approve";
  fake.route("POST", to, Reply::json(200, "{}"));
  for (const int status : {307, 308}) {
    SCOPED_TRACE(status);
    fake.routeOnce("POST", from,
                   Reply::redirect(fake.baseUrl().toStdString() + to.toStdString(), status));
    const auto result = send(request(monitor_api::kApprovePriceReturn, {{u"id"_s, u"14"_s}}, {},
                                     nlohmann::ordered_json{{"note", status}}));
    ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
    EXPECT_EQ(result->status, 200);
    const auto arrived = fake.requests("POST", to);
    ASSERT_FALSE(arrived.isEmpty());
    EXPECT_EQ(arrived.last().body, QByteArray(R"({"note":)") + QByteArray::number(status) + '}');
  }
  EXPECT_EQ(fake.requests("POST", from).size(), 2);
  EXPECT_EQ(fake.requests("POST", to).size(), 2);
}

// A redirect that does not keep the method asks the new address with a GET, without the body;
// one that keeps pointing on ends after the last allowed hop, each hop sent once.
TEST_F(HttpClientTest, OtherRedirectsOfARequestWithABodyAskWithAGetOrEnd) {
  const QByteArray from = "/api/monitor/pricing/price-returns/14/approve";
  const QByteArray to = "/api/monitor/pricing/price-returns";
  fake.routeOnce("POST", from,
                 Reply::redirect(fake.baseUrl().toStdString() + to.toStdString(), 303));
  const auto result = send(request(monitor_api::kApprovePriceReturn, {{u"id"_s, u"14"_s}}, {},
                                   nlohmann::ordered_json{{"note", 303}}));
  ASSERT_TRUE(result.ok()) << failureText(result.failure()).toStdString();
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(fake.requests("POST", from).size(), 1);
  const auto asked = fake.requests("GET", to);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].body.isEmpty());
  EXPECT_FALSE(asked[0].header("Content-Type"));

  fake.route("POST", from, Reply::redirect(from.toStdString(), 307));
  const auto looping = send(request(monitor_api::kApprovePriceReturn, {{u"id"_s, u"14"_s}}, {},
                                    nlohmann::ordered_json{{"note", 307}}));
  ASSERT_FALSE(looping.ok());
  EXPECT_EQ(looping.failure().kind, Failure::Kind::Client);
  EXPECT_EQ(looping.failure().message, u"Too many redirects"_s);
  EXPECT_EQ(fake.requests("POST", from).size(), 1 + 1 + kMaxRedirects);
}
