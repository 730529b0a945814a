/*
 * Lets a test drive the screen's model from entry to leaving and then look at what it did. A test
 * first sets the backend's branches and documents, then calls enter() to catch the model while
 * loading or open() to have the first load finished. Requests are read back from the fake service,
 * toasts from the fake UI, and dialog calls from the lists kept here. Backend data must be set
 * before entering if the first load is to see it.
 */
#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "tests/support/app/test_app.h"

// The fiscal documents screen's model over the fake backend, as the routing builds it: only the
// context, and dialogs that record what they were shown and answer from what the test queued.
class FiscalDocumentsTest : public testing::Test {
 protected:
  using Json = nlohmann::ordered_json;
  using Reply = FakeHttpService::Reply;
  using Request = FakeHttpService::Request;

  static constexpr char kOverview[] = "/api/monitor/fiscal-documents/overview";
  static constexpr char kFiscalEntry[] =
      "/api/monitor/fiscal-documents/documents/actions/fiscal-entry";

  static QByteArray consultPath(const QByteArray& branchId) {
    return "/api/monitor/fiscal-documents/branches/" + branchId + "/consult";
  }
  static QByteArray documentPath(const QByteArray& branchId, const QByteArray& key,
                                 const QByteArray& what) {
    return "/api/monitor/fiscal-documents/branches/" + branchId + "/documents/" + key + '/' + what;
  }

  // One flag sets both certificate fields, so a branch made here never claims a ready status
  // without a certificate.
  static Json branch(const char* id, bool ready = true) {
    return Json{{"branchId", id},           {"branchName", std::string("Filial ") + id},
                {"cnpj", "12345678000195"}, {"enabled", true},
                {"hasCertificate", ready},  {"certificateStatus", ready ? "ready" : "missing"}};
  }

  // The defaults describe a model 55 document with XML and not yet written; a test passes only
  // what it wants different.
  static Json document(const char* branchId, const char* key, const char* model = "55",
                       bool hasXml = true, const char* entry = "not_written") {
    return Json{{"branchId", branchId}, {"branchName", std::string("Filial ") + branchId},
                {"accessKey", key},     {"documentModel", model},
                {"hasXml", hasXml},     {"fiscalEntryStatus", entry},
                {"number", "1234"},     {"series", "1"}};
  }

  // Three ready branches and five documents of branch 1 with XML.
  void stock() {
    app.monitor.setFiscalBranches(Json::array({branch("1"), branch("2"), branch("3")}));
    Json documents = Json::array();
    for (const char* key : {"k1", "k2", "k3", "k4", "k5"}) documents.push_back(document("1", key));
    app.monitor.setFiscalDocuments(documents);
  }

  // The callbacks hold this fixture's address, so whatever keeps them must not call them after the
  // test ends.
  FiscalDocumentsDialogs dialogs() {
    FiscalDocumentsDialogs d;
    d.showDetails = [this](FiscalDocumentDetails details) -> QCoro::Task<> {
      shownDetails.append(details);
      co_return;
    };
    d.showBranches = [this](
                         QList<FiscalDocumentsBranch> branches,
                         QSet<QString> busy) -> QCoro::Task<std::optional<FiscalDocumentsBranch>> {
      shownBranches.append(branches);
      // Overwritten at each showing, so it tells only of the latest one, while shownBranches keeps
      // them all.
      branchesBusy = busy;
      // The choice is not used up: it answers every later showing too until the test changes it.
      // Left unset, it acts as a dialog closed without a choice.
      std::optional<FiscalDocumentsBranch> chosen = branchChoice;
      co_return chosen;
    };
    return d;
  }

  // The screen entered: its model built and started, without waiting for anything.
  FiscalDocumentsModel& enter() {
    // Entering again replaces the model, so a reference returned by an earlier call is no longer
    // valid.
    model = std::make_unique<FiscalDocumentsModel>(app.context, dialogs());
    model->start();
    return *model;
  }

  // Entered, its first load over.
  FiscalDocumentsModel& open() {
    enter();
    settle();
    return *model;
  }

  // Runs the event loop until loading ends, for at most 10 seconds, and returns at once if nothing
  // is loading. A timeout marks the test failed but does not stop it.
  void settle() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loading(); }, 10000));
  }
  void leave() { model->markLeft(); }

  QList<QByteArray> targets(const QByteArray& method, const QByteArray& path) const {
    QList<QByteArray> list;
    for (const Request& request : app.monitor.requests(method, path)) list << request.target;
    return list;
  }
  qsizetype overviewLoads() const { return app.monitor.requests("GET", kOverview).size(); }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  // Needs a loaded overview and an index below its document count. Take the reference afresh after
  // a reload.
  const FiscalDocumentItem& shown(int index) const { return model->overview()->documents[index]; }

  // Declared before the model so that it is destroyed after it, as the model is built on its
  // context.
  TestApp app;
  std::unique_ptr<FiscalDocumentsModel> model;
  QList<FiscalDocumentDetails> shownDetails;
  QList<QList<FiscalDocumentsBranch>> shownBranches;
  QSet<QString> branchesBusy;
  std::optional<FiscalDocumentsBranch> branchChoice;
};
