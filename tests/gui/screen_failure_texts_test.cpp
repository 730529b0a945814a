#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/events/model/events_model.h"
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/products/model/products_model.h"
#include "app/features/settings/model/fiscal_deduplication_model.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/helpers/json_read.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/settings_form.h"
#include "tests/support/app/communication_failed_text.h"
#include "tests/support/app/test_app.h"

// One action of each screen that calls a service, against the four ways a call goes wrong: a
// reply that is no JSON, a refusal with a message, a time-out and a connection dropped without
// an answer. Each screen shows the text its own rules give that failure. Then each load of a
// list or an object, given a body that is no JSON beside JSON of the wrong shape.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

enum class Fault { NotJson, Refused, TimedOut, Dropped };

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::NotJson:
      return "a reply that is no JSON";
    case Fault::Refused:
      return "an HTTP 500 with a message";
    case Fault::TimedOut:
      return "a time-out";
    case Fault::Dropped:
      return "a connection dropped without an answer";
  }
  return "";
}

constexpr char kNotJson[] = "<html>falha</html>";
constexpr char kRefusal[] = R"({"message": "Banco parado"})";

const QString kTrelmo = u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: "_s;
const QString kTrelmoTimeout =
    u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo "
    u"C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s;

QString composed(const QString& detail) {
  return u"Nao foi possivel concluir a operacao.\n\nMotivo: "_s + detail;
}

// What the JSON reader says of `kNotJson`, as the screens that show it quote it.
QString readerText() {
  return failureText(json_read::decode(QByteArray(kNotJson)).failure());
}

}  // namespace

class ScreenFailureTexts : public testing::Test {
 protected:
  // One screen's action: where it calls, the time-out entry it waits by, how it runs and where
  // its text shows, and the text it gives each fault.
  struct Screen {
    const char* name;
    FakeHttpService& service;
    QByteArray method;
    QByteArray path;
    Dur timeout;
    std::function<QCoro::Task<>()> run;
    std::function<QString()> shown;
    QString notJson;
    QString refused;
    QString timedOut;
    QString beforeDropped;  // what comes before the network layer's own words

    QString expected(Fault fault, const QString& dropped) const {
      switch (fault) {
        case Fault::NotJson:
          return notJson;
        case Fault::Refused:
          return refused;
        case Fault::TimedOut:
          return timedOut;
        case Fault::Dropped:
          break;
      }
      return beforeDropped + dropped;
    }
  };

  ScreenFailureTexts() {
    QList<BranchConfig> list;
    BranchConfig branch;
    branch.id = u"1"_s;
    branch.enabled = true;
    list.append(branch);
    branches.replace(list);
  }

  QString lastToast() const {
    return app.ui.toasts.isEmpty() ? QString() : app.ui.toasts.last().message;
  }

  // The network layer's words for a connection the peer drops at the screen's address, read
  // from a bare request of the same method.
  QString droppedConnectionText(const Screen& screen) {
    screen.service.route(screen.method, screen.path, Reply::reset());
    HttpRequest request;
    request.method = screen.method;
    request.url = QUrl(screen.service.baseUrl() + QString::fromLatin1(screen.path));
    const Result<HttpResponse> result = QCoro::waitFor(app.http->send(std::move(request)));
    screen.service.clearRoutes();
    EXPECT_FALSE(result.ok());
    if (result) return QString();
    EXPECT_EQ(result.failure().kind, Failure::Kind::Client);
    return result.failure().message;
  }

  // Scripts `fault` at the screen's address, runs its action and gives the text it showed.
  QString textOf(const Screen& screen, Fault fault) {
    FakeHttpService& service = screen.service;
    service.clearRoutes();
    switch (fault) {
      case Fault::NotJson:
        service.route(screen.method, screen.path, FakeHttpService::text(200, kNotJson));
        break;
      case Fault::Refused:
        service.route(screen.method, screen.path,
                      FakeHttpService::text(500, kRefusal, "application/json"));
        break;
      case Fault::TimedOut:
        service.route(screen.method, screen.path, Reply::hang());
        break;
      case Fault::Dropped:
        service.route(screen.method, screen.path, Reply::reset());
        break;
    }
    app.ui.toasts.clear();
    const qsizetype calls = service.requests(screen.method, screen.path).size();
    if (fault == Fault::TimedOut) app.durations.set(screen.timeout, 150ms);
    QCoro::waitFor(screen.run());
    app.durations.set(screen.timeout, Durations::base()[screen.timeout]);
    // A request cut short by its time-out may reach the service only after the screen gave up.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return service.requests(screen.method, screen.path).size() > calls; }, 10000));
    service.releaseHangs();
    return screen.shown();
  }

  TestApp app;
  SettingsForm form;
  BranchDirectory branches{app.context, form};
};

TEST_F(ScreenFailureTexts, EachScreenShowsTheTextItsRulesGiveEachFailure) {
  FiscalDeduplicationModel deduplication(
      app.context, branches,
      [](std::optional<FiscalDeduplicationResult>) -> QCoro::Task<bool> { co_return false; });
  deduplication.setIncludeIcms(true);

  FiscalDocumentsModel documents(app.context, FiscalDocumentsDialogs());
  FiscalDocumentItem manifested;
  manifested.branchId = u"1"_s;
  manifested.accessKey = u"k1"_s;

  FiscalEntryModel entry(
      app.context, branches, []() -> QCoro::Task<Result<void>> { co_return Result<void>(); },
      [](QString, QString) {});
  FiscalEntryDocument launched;
  launched.id = 6;

  SpedModel sped(app.context, SpedModuleKind::IcmsIpi, branches);

  const QString refusal = QString::fromUtf8(kRefusal);
  const Screen screens[] = {
      {"settings: the tax registration preview", app.monitor, "POST",
       "/api/monitor/products/tax-deduplication", Dur::TimeoutDeduplication,
       [&] { return deduplication.runPreview(); },
       [&] {
         EXPECT_EQ(deduplication.message(), lastToast());
         return lastToast();
       },
       kTrelmo + readerText(), kTrelmo + u"Exception: "_s + refusal, kTrelmoTimeout,
       kMonitorUnreachable},
      {"fiscal documents: a manifestation", app.monitor, "POST",
       "/api/monitor/fiscal-documents/branches/1/documents/k1/manifest",
       Dur::TimeoutFiscalDocumentManifest,
       [&] {
         app.ui.answer(true);
         return documents.manifestDocument(manifested, u"210210"_s);
       },
       [&] { return lastToast(); }, kTrelmo + u"Exception: Resposta invalida do backend."_s,
       kTrelmo + u"Exception: "_s + refusal, kTrelmoTimeout, kMonitorUnreachable},
      {"fiscal entry: a launch into the ERP", app.monitor, "POST",
       "/api/monitor/fiscal-entry/documents/6/launch", Dur::TimeoutFiscalEntryLaunch,
       [&] {
         app.ui.answer(true);
         return entry.launchDocumentInTrelmo(launched);
       },
       // A launch whose reply cannot be read reloads afterwards: its failure is the first toast.
       [&] { return app.ui.toasts.isEmpty() ? QString() : app.ui.toasts.first().message; },
       composed(u"Resposta invalida do backend."_s), composed(u"Banco parado"_s),
       composed(u"Tempo limite atingido ao falar com o monitor local."_s), composed(QString())},
      {"SPED: the daily consolidation", app.sped, "POST",
       "/api/sped/modules/icms-ipi/consolidations/daily", Dur::TimeoutSpedDaily,
       [&] { return sped.consolidateToday(); }, [&] { return sped.error().value_or(QString()); },
       readerText(), refusal, u"TimeoutException after 0:00:00.150000: Future not completed"_s,
       QString()},
  };

  for (const Screen& screen : screens) {
    const QString dropped = droppedConnectionText(screen);
    ASSERT_FALSE(dropped.isEmpty()) << screen.name;
    for (const Fault fault : {Fault::NotJson, Fault::Refused, Fault::TimedOut, Fault::Dropped}) {
      SCOPED_TRACE(std::string(screen.name) + ", " + faultName(fault));
      EXPECT_EQ(textOf(screen, fault).toStdString(), screen.expected(fault, dropped).toStdString());
    }
  }
}

// Where a screen's rules give a text for a reply that is JSON of the wrong shape (an object where
// a list is read, a list where an object is), a body that is no JSON at all gives that same text.
// The rules of some screens give the wrong shape no text, or keep the reader's own words for a
// body that is no JSON: those rows say so.
TEST_F(ScreenFailureTexts, ABodyThatIsNoJsonReadsAsTheWrongJsonDoesWhereTheRulesSaySo) {
  struct Row {
    const char* name;
    FakeHttpService& service;
    QByteArray method;
    QByteArray path;
    QByteArray wrongShape;              // JSON, but not what the screen reads
    std::function<void()> otherRoutes;  // what the action's other calls are answered
    std::function<QCoro::Task<>()> run;
    std::function<QString()> shown;
    QString wrongShapeText;
    QString notJsonText;
  };

  PricingModel pricing(app.context);
  FiscalDocumentsModel documents(app.context, FiscalDocumentsDialogs());
  FiscalDocumentItem detailed;
  detailed.branchId = u"1"_s;
  detailed.accessKey = u"k1"_s;
  FiscalEntryDocument invoice;
  invoice.id = 7;
  SupplierFractionDialogModel fractions(app.context, invoice);
  FiscalDeduplicationModel deduplication(
      app.context, branches,
      [](std::optional<FiscalDeduplicationResult>) -> QCoro::Task<bool> { co_return false; });
  deduplication.setIncludeIcms(true);
  Lc224CardModel lc224(app.context);
  SpedBlock block;
  block.code = u"C"_s;
  SpedRecordsPreviewModel records(app.context, SpedPreviewSource(block, u"icms-ipi"_s, {}),
                                  []() -> QCoro::Task<> { co_return; });
  SpedModel sped(app.context, SpedModuleKind::IcmsIpi, branches);
  SpedHeartbeat heartbeat;
  ProductsModel products(app.context, branches,
                         []() -> QCoro::Task<Result<void>> { co_return Result<void>(); });
  EventsModel events(
      app.context, branches,
      [](QString, QString, std::optional<QString>, std::optional<QDateTime>) {},
      [](QString, QString) {});

  const auto none = [] {};
  const QString invalidBackend = u"Resposta invalida do backend."_s;
  const Row rows[] = {
      {"pricing: the price list", app.monitor, "GET", "/api/monitor/pricing/price-returns", "{}",
       none, [&]() -> QCoro::Task<> { co_await pricing.loadItems(false); },
       [&] { return pricing.loadError().value_or(QString()); },
       u"Nao foi possivel carregar o Pricing: Exception: Resposta inesperada do monitor."_s,
       u"Nao foi possivel carregar o Pricing: Exception: Resposta inesperada do monitor."_s},
      {"fiscal documents: a document's details", app.monitor, "GET",
       "/api/monitor/fiscal-documents/branches/1/documents/k1/details", "[]", none,
       [&] { return documents.viewDocumentDetails(detailed); }, [&] { return lastToast(); },
       kTrelmo + u"Exception: "_s + invalidBackend, kTrelmo + u"Exception: "_s + invalidBackend},
      {"fiscal entry: a supplier's fractions", app.monitor, "GET",
       "/api/monitor/fiscal-entry/documents/7/supplier-fractions", "{}", none,
       [&] { return fractions.loadItems(); }, [&] { return fractions.error().value_or(QString()); },
       composed(invalidBackend), composed(invalidBackend)},
      // The rules keep the reader's own words for a body that is no JSON on these.
      {"settings: the tax registration preview", app.monitor, "POST",
       "/api/monitor/products/tax-deduplication", "[]", none,
       [&] { return deduplication.runPreview(); }, [&] { return deduplication.message(); },
       kTrelmo + u"Exception: Resposta inesperada do saneamento fiscal."_s, kTrelmo + readerText()},
      {"settings: the LC 224 preview", app.monitor, "POST", "/api/monitor/lc224/preview", "[]",
       none, [&] { return lc224.preview(Json::object()); }, [&] { return lc224.lc224Message(); },
       u"Resposta inesperada do monitor."_s, kTrelmo + readerText()},
      {"SPED: a page of records", app.sped, "GET", "/api/sped/modules/icms-ipi/blocks/C/records",
       "[]", none, [&] { return records.loadPage(1); },
       [&] { return records.error().value_or(QString()); }, u"Resposta invalida do motor SPED."_s,
       readerText()},
      {"SPED: the service's heartbeat", app.sped, "GET", "/health", "[]", none,
       [&]() -> QCoro::Task<> { heartbeat = co_await sped.loadHeartbeat(); },
       [&] { return heartbeat.message.value_or(QString()); }, u"Resposta invalida"_s, readerText()},
      // The rules give the wrong shape no text on these, and a body that is no JSON one.
      {"SPED: the module's blocks", app.sped, "GET", "/api/sped/modules/icms-ipi/blocks", "{}",
       [&] {
         app.sped.route("GET", "/api/sped/company-roots", FakeHttpService::text(200, "[]"));
         app.sped.route("GET", "/api/sped/modules/icms-ipi/consolidations/latest",
                        FakeHttpService::text(200, ""));
       },
       [&] { return sped.load(); }, [&] { return sped.error().value_or(QString()); }, QString(),
       readerText()},
      {"products: a page of products", app.monitor, "GET", "/api/monitor/products", "[]", none,
       [&] { return products.loadProductsPage(0); }, [&] { return lastToast(); }, QString(),
       u"Nao foi possivel carregar os produtos monitorados: "_s + readerText()},
      {"events: the audit log", app.monitor, "GET", "/api/monitor/products/audit-logs", "{}", none,
       [&] { return events.loadEventsData(); }, [&] { return lastToast(); }, QString(),
       kCommunicationFailed},
  };

  for (const Row& row : rows) {
    for (const bool notJson : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (notJson ? ", a body that is no JSON" : ", ") +
                   (notJson ? "" : row.wrongShape.toStdString()));
      row.service.clearRoutes();
      row.otherRoutes();
      row.service.route(row.method, row.path,
                        FakeHttpService::text(200, notJson ? QByteArray(kNotJson) : row.wrongShape,
                                              "application/json"));
      app.ui.toasts.clear();
      const qsizetype calls = row.service.requests(row.method, row.path).size();
      QCoro::waitFor(row.run());
      EXPECT_GT(row.service.requests(row.method, row.path).size(), calls);
      EXPECT_EQ(row.shown().toStdString(),
                (notJson ? row.notJsonText : row.wrongShapeText).toStdString());
    }
  }
}
