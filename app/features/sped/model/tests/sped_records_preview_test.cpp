/*
 * Drives the records preview against a fake SPED service and checks paging, cell texts, saves,
 * restores and which of two overlapping replies is shown. A test usually calls preview(), which
 * opens the screen when there is none, builds the preview and starts its first page without
 * waiting, so settlePreview() has to come before the records are read. What the preview did is
 * then judged from its own state, from the service's log of requests and from `reloads`, which the
 * reload callback raises before it runs the screen's load. Tests about timing hold a reply at the
 * service and release it once the competing step has happened.
 */
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/model/tests/sped_test_fixture.h"
#include "app/helpers/text_model.h"

using namespace Qt::StringLiterals;

// The preview of the ICMS/IPI block "C" (23 records) under a loaded SPED screen whose load is
// the preview's reload.
class SpedPreview : public SpedTest {
 protected:
  static constexpr char kRecords[] = "/api/sped/modules/icms-ipi/blocks/C/records";
  static constexpr char kFields[] = "/api/sped/modules/icms-ipi/fields";
  static constexpr char kRollback[] = "/api/sped/modules/icms-ipi/fields/rollback";

  // Gives the loaded block of that code, or a bare one with only code and count when the screen
  // has none, as for "C/1 (a)+b". It reads model->blocks(), so the screen must be open first.
  SpedBlock block(const QString& code, std::optional<qint64> count = {}) const {
    for (const SpedBlock& b : model->blocks())
      if (b.code == code) {
        SpedBlock copy = b;
        // Without a count the loaded one stays, so source(u"C"_s) describes the same block the
        // preview started with. NewSource relies on this to show that an equal source sends
        // nothing.
        if (count) copy.recordCount = count;
        return copy;
      }
    SpedBlock made;
    made.code = code;
    made.recordCount = count;
    return made;
  }

  // The root is taken from the open screen, which is how cnpjRoot=12345678 gets into the page
  // requests.
  SpedPreviewSource source(const QString& code, std::optional<qint64> count = {}) const {
    return {block(code, count), u"icms-ipi"_s, model->activeCnpjRoot()};
  }

  // Returns with the first page still on its way. A second call would destroy the earlier preview,
  // so a reference from the first must not be used after it.
  SpedRecordsPreviewModel& preview(const QString& code = u"C"_s) {
    if (!model) open();
    previewModel = std::make_unique<SpedRecordsPreviewModel>(app.context, source(code), [this] {
      // Counted when the reload begins, so a test that expects 0 also rules out a reload that
      // started and did not finish.
      ++reloads;
      return model->load();
    });
    previewModel->start();
    return *previewModel;
  }

  // Runs the event loop while it waits, which lets the replies come in. A timeout is recorded as a
  // failure, but the test goes on.
  void settlePreview() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !previewModel->loading(); }, 10000));
  }

  // Reads the page shown at the moment of the call: after a reload the same index gives the
  // reloaded record. The index must lie within the page.
  const SpedRecord& record(int index) const { return previewModel->records().at(index); }

  // As a member of the derived class it is destroyed before the fixture's `model` and `app`, which
  // the preview and its callback use.
  std::unique_ptr<SpedRecordsPreviewModel> previewModel;
  int reloads = 0;
};

TEST_F(SpedPreview, PagesOfTenWithTheRootAndTheCountAsLoaded) {
  SpedRecordsPreviewModel& p = preview();
  // Before the first reply: page 1, the block's own count, loading.
  EXPECT_EQ(p.page(), 1);
  EXPECT_EQ(p.total(), 23);
  EXPECT_TRUE(p.loading());
  // 23 records make three pages, yet the way forward stays closed while the first page loads.
  EXPECT_FALSE(p.canGoForward());
  settlePreview();
  EXPECT_EQ(p.records().size(), 10);
  // 23 records at ten a page: two full pages and a third with the remaining three.
  EXPECT_EQ(p.lastPage(), 3);
  EXPECT_TRUE(p.canGoForward());
  EXPECT_FALSE(p.canGoBack());
  QCoro::waitFor(p.nextPage());
  QCoro::waitFor(p.nextPage());
  EXPECT_EQ(p.page(), 3);
  EXPECT_EQ(p.records().size(), 3);
  EXPECT_FALSE(p.canGoForward());
  // Page 0 does not exist and is raised to 1, as the fourth target below shows.
  QCoro::waitFor(p.loadPage(0));
  EXPECT_EQ(
      targets("GET", kRecords),
      (QList<QByteArray>{
          "/api/sped/modules/icms-ipi/blocks/C/records?page=1&pageSize=10&cnpjRoot=12345678",
          "/api/sped/modules/icms-ipi/blocks/C/records?page=2&pageSize=10&cnpjRoot=12345678",
          "/api/sped/modules/icms-ipi/blocks/C/records?page=3&pageSize=10&cnpjRoot=12345678",
          "/api/sped/modules/icms-ipi/blocks/C/records?page=1&pageSize=10&cnpjRoot=12345678"}));
}

TEST_F(SpedPreview, TheBlockCodeGoesInAsAUriComponent) {
  open();
  // The preview is built by hand here, with no root and a reload that does nothing. Without a root
  // the query has no cnpjRoot at all, rather than an empty one.
  previewModel = std::make_unique<SpedRecordsPreviewModel>(
      app.context, SpedPreviewSource(block(u"C/1 (a)+b"_s), u"icms-ipi"_s, std::nullopt),
      []() -> QCoro::Task<> { co_return; });
  previewModel->start();
  settlePreview();
  // The slash becomes %2F, so the code stays one path segment; the space becomes %20 and the plus
  // %2B, while the parentheses stay as they are.
  EXPECT_EQ(app.sped.requests().last().target,
            "/api/sped/modules/icms-ipi/blocks/C%2F1%20(a)%2Bb/records?page=1&pageSize=10");
}

TEST_F(SpedPreview, FailedPagesEmptyTheGridsAndKeepThePager) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  QCoro::waitFor(p.nextPage());
  ASSERT_EQ(p.page(), 2);
  struct Case {
    // The rows cover a body that is JSON but no object, an error with text (trimmed, its tags
    // kept), an error without text (the status stands in) and a body that does not parse.
    Reply reply;
    std::optional<QString> error;  // none: the parser's own text
  } cases[] = {
      {FakeHttpService::json(200, Json::array()), u"Resposta invalida do motor SPED."_s},
      {FakeHttpService::text(500, " <b>Erro</b> interno\n"), u"<b>Erro</b> interno"_s},
      {FakeHttpService::text(404, ""), u"HTTP 404"_s},
      {FakeHttpService::text(200, "{quebrado"), std::nullopt},
  };
  for (const Case& c : cases) {
    app.sped.routeOnce("GET", kRecords, c.reply);
    // Page 3 is asked for from page 2, so a pager that moved before the reply was known to be good
    // would show up below.
    QCoro::waitFor(p.loadPage(3));
    ASSERT_TRUE(p.error());
    if (c.error) {
      EXPECT_EQ(*p.error(), *c.error);
    }
    // The records of page 2 go, but its number and the total stay, so the operator can still page
    // on from there. With no records left, no cell text has a user either.
    EXPECT_TRUE(p.records().isEmpty());
    EXPECT_EQ(p.page(), 2);
    EXPECT_EQ(p.total(), 23);
    EXPECT_FALSE(p.loading());
    EXPECT_TRUE(p.cellTextKeys().isEmpty());
  }
}

TEST_F(SpedPreview, AReplyWithoutCountOrPageReadsAsOnePage) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  app.sped.route("GET", kRecords,
                 FakeHttpService::json(200, {{"records", FakeSpedService::sampleRecords(4)}}));
  QCoro::waitFor(p.loadPage(3));
  // Page 3 was asked for, but a reply that names no page is read as page 1.
  EXPECT_EQ(p.page(), 1);
  // The total comes from the reply's count alone: the four records that did arrive are not counted
  // instead.
  EXPECT_EQ(p.total(), 0);
  EXPECT_EQ(p.records().size(), 4);
  // A total of 0 still gives one page, so the last page never falls below the first here.
  EXPECT_EQ(p.lastPage(), 1);
  EXPECT_FALSE(p.canGoForward());
}

// Only neighbours with the same code share a group: C100, C170, C100 gives three groups of one,
// because joining the two C100 would change the order of the records. An empty list gives no
// group, not one empty group.
TEST_F(SpedPreview, RecordGroupsAreRunsOfOneCode) {
  const auto records = [](std::initializer_list<const char*> codes) {
    QList<SpedRecord> list;
    for (const char* code : codes) {
      SpedRecord record;
      record.code = QString::fromLatin1(code);
      list.append(record);
    }
    return list;
  };
  struct Case {
    QList<SpedRecord> records;
    QList<int> sizes;
  } cases[] = {
      {records({"C100", "C170", "C100"}), {1, 1, 1}},
      {records({"C100", "C100", "C170", "C170", "C170"}), {2, 3}},
      {records({"C100"}), {1}},
      {records({}), {}},
  };
  for (const Case& c : cases) {
    QList<int> sizes;
    for (const auto& group : SpedRecordsPreviewModel::recordGroups(c.records))
      sizes << group.size();
    EXPECT_EQ(sizes, c.sizes);
  }
}

TEST_F(SpedPreview, CellTextsLiveAcrossReloadsAndGoWhenNoRecordUsesThem) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  // The pointer is kept to check below that a reload of the same page hands out the very same
  // object, not an equal one.
  TextModel* cell = p.cellText(record(0), u"NUM_DOC"_s);
  EXPECT_EQ(cell->text(), u"1"_s);
  p.setScrollOffset(record(0).identityKey(), 120);
  // Taken before the page changes, since record(0) will then be another record.
  const QString identity = record(0).identityKey();
  QCoro::waitFor(p.loadPage(1));
  EXPECT_EQ(p.cellText(record(0), u"NUM_DOC"_s), cell);
  EXPECT_EQ(p.scrollOffsetFor(identity), 120);
  // Text typed and not submitted goes back to the loaded value at the next look.
  cell->setText(u"999"_s);
  EXPECT_EQ(p.cellText(record(0), u"NUM_DOC"_s)->text(), u"1"_s);
  // The key is the record's identity, a bar and the field name. This identity ends in an empty
  // part, hence the two bars in a row.
  EXPECT_EQ(p.cellKey(identity, u"NUM_DOC"_s), u"C|C100|3525030001||NUM_DOC"_s);

  QPointer<TextModel> gone(cell);
  // Page 2 holds other records, so the text and the scroll offset kept for this one lose their
  // last user.
  QCoro::waitFor(p.nextPage());
  EXPECT_FALSE(p.cellTextKeys().contains(p.cellKey(identity, u"NUM_DOC"_s)));
  EXPECT_FALSE(p.scrollKeys().contains(identity));
  // The key is gone at once, but the object may be freed a little later from the event loop, so
  // the test waits for the pointer to turn null.
  EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
}

TEST_F(SpedPreview, ASaveSendsTheTypedTextThenReloadsScreenAndPage) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  const qsizetype before = app.sped.requests().size();
  // Unchanged, unknown or not editable: nothing is sent.
  QCoro::waitFor(p.saveField(record(1), u"NUM_DOC"_s, u"2"_s));
  QCoro::waitFor(p.saveField(record(1), u"NADA"_s, u"x"_s));
  QCoro::waitFor(p.saveField(record(1), u"REG"_s, u"C190"_s));
  EXPECT_EQ(app.sped.requests().size(), before);
  EXPECT_FALSE(p.message());

  // The screen's reload held: the cell stays busy until the save has run its course.
  app.sped.route(
      "GET", kRoots,
      Reply::held(FakeHttpService::json(200, Json::array({{{"cnpjRoot", "12345678"}}}))));
  // The call runs up to its first wait and then returns, so the cell is already busy on the next
  // lines. The task is kept to be awaited after the holds are released.
  QCoro::Task<> save = p.saveField(record(1), u"VL_DOC"_s, u" 250,00 "_s);
  const QString key = p.cellKey(record(1).identityKey(), u"VL_DOC"_s);
  EXPECT_TRUE(p.busyCells().contains(key));
  // The first request for the roots came from opening the screen. The second one belongs to the
  // reload, so the save itself has been answered by now and the cell must still be busy.
  ASSERT_TRUE(arrived("GET", kRoots, 2));
  EXPECT_TRUE(p.busyCells().contains(key));
  // A busy cell keeps what the operator typed.
  p.cellText(record(1), u"VL_DOC"_s)->setText(u" 250,00 "_s);
  EXPECT_EQ(p.cellText(record(1), u"VL_DOC"_s)->text(), u" 250,00 "_s);
  app.sped.releaseHolds();
  // A task can be moved but not copied, so it is handed over to the wait.
  QCoro::waitFor(std::move(save));

  const Request put = app.sped.requests("PUT", kFields).first();
  EXPECT_EQ(put.target, "/api/sped/modules/icms-ipi/fields");
  EXPECT_EQ(put.header("Content-Type"), "application/json");
  // Compared as text, so the order of the keys counts too. The original value is the loaded
  // 200,00, and the typed value keeps its blanks.
  EXPECT_EQ(
      put.body,
      R"({"blockCode":"C","recordCode":"C100","fieldName":"VL_DOC","documentKey":"3525030002","itemCode":null,"originalValue":"200,00","value":" 250,00 ","updatedBy":"Tolvara","reason":"Edicao direta na grade SPED"})");
  EXPECT_EQ(reloads, 1);
  const QList<QByteArray> after = log().mid(before);
  // The reload sends several requests whose order in between is left open. Only the edit, the
  // start of the reload and the final page are pinned down.
  ASSERT_GE(after.size(), 7);
  EXPECT_EQ(after[0], "PUT /api/sped/modules/icms-ipi/fields");
  EXPECT_EQ(after[1], "GET /api/sped/company-roots");
  EXPECT_EQ(after.last(),
            "GET /api/sped/modules/icms-ipi/blocks/C/records?page=1&pageSize=10&cnpjRoot=12345678");
  // The message names the field by its label, not by VL_DOC.
  EXPECT_EQ(p.message(), u"Campo Valor do documento salvo."_s);
  EXPECT_FALSE(p.busyCells().contains(key));
  // record(1) now comes from the page loaded after the save, so these values are what the service
  // returned and not what the preview remembered.
  ASSERT_TRUE(record(1).fieldByName(u"VL_DOC"_s)->isOverridden);
  EXPECT_EQ(record(1).fieldByName(u"VL_DOC"_s)->value, u" 250,00 "_s);
  EXPECT_EQ(p.cellText(record(1), u"VL_DOC"_s)->text(), u" 250,00 "_s);
}

TEST_F(SpedPreview, ARefusedSaveShowsTheServiceTextAndReloadsNothing) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  app.sped.route("PUT", kFields, FakeHttpService::text(422, " <i>Valor</i> invalido "));
  const qsizetype before = app.sped.requests().size();
  QCoro::waitFor(p.saveField(record(0), u"NUM_DOC"_s, u"abc"_s));
  EXPECT_EQ(p.message(), u"<i>Valor</i> invalido"_s);
  // The one extra request is the refused edit itself: neither the screen nor the page is loaded
  // again.
  EXPECT_EQ(app.sped.requests().size(), before + 1);
  EXPECT_EQ(reloads, 0);
  // The cell is freed on failure too; otherwise it could not be edited again.
  EXPECT_TRUE(p.busyCells().isEmpty());
}

// Three overridden fields: three restores one after the other, each followed by the screen's
// reload and the page's; a restore the service does not know counts as done.
TEST_F(SpedPreview, ARecordIsRestoredFieldByField) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  Json records = FakeSpedService::sampleRecords(1);
  for (Json& field : records[0]["fields"]) field["isOverridden"] = true;
  // This route stays in place, so the page still shows all three fields as overridden after each
  // restore. Nine steps and no more show that each field is restored once, not for as long as it
  // looks overridden.
  app.sped.route("GET", kRecords,
                 FakeHttpService::json(200, {{"records", records}, {"totalRecords", 1}}));
  QCoro::waitFor(p.loadPage(1));
  ASSERT_EQ(p.records().size(), 1);
  const qsizetype before = app.sped.requests().size();
  QCoro::waitFor(p.rollbackRecord(record(0)));

  QList<QByteArray> kinds;
  for (const Request& request : app.sped.requests().mid(before)) {
    // A restore is known by its POST. The screen's reload sends more than one request, so the one
    // for the roots stands for all of them and the others are left out.
    if (request.method == "POST")
      kinds << request.json()["fieldName"].get<std::string>().c_str();
    else if (request.path() == kRoots)
      kinds << "reload";
    else if (request.path() == kRecords)
      kinds << "page";
  }
  // REG is restored like the others although it cannot be edited.
  EXPECT_EQ(kinds, (QList<QByteArray>{"REG", "reload", "page", "NUM_DOC", "reload", "page",
                                      "VL_DOC", "reload", "page"}));
  EXPECT_EQ(reloads, 3);
  const Request first = app.sped.requests("POST", kRollback).first();
  EXPECT_EQ(first.target, "/api/sped/modules/icms-ipi/fields/rollback");
  EXPECT_EQ(first.header("Content-Type"), "application/json");
  // Unlike an edit, a restore sends no original value, no new value and no reason.
  EXPECT_EQ(
      first.body,
      R"({"blockCode":"C","recordCode":"C100","fieldName":"REG","documentKey":"3525030001","itemCode":null,"updatedBy":"Tolvara"})");
  // None of the three was known to the service: 404 each time, each a success.
  EXPECT_EQ(p.message(), u"Campo Valor do documento restaurado."_s);
}

TEST_F(SpedPreview, AFieldRestoreUndoesTheServicesOverride) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  // Saving first makes the service hold an override, so the restore below has something to undo.
  QCoro::waitFor(p.saveField(record(0), u"NUM_DOC"_s, u"77"_s));
  ASSERT_TRUE(record(0).fieldByName(u"NUM_DOC"_s)->isOverridden);
  // Not overridden: nothing to restore.
  const qsizetype before = app.sped.requests().size();
  QCoro::waitFor(p.rollbackField(record(0), u"VL_DOC"_s));
  EXPECT_EQ(app.sped.requests().size(), before);
  QCoro::waitFor(p.rollbackField(record(0), u"NUM_DOC"_s));
  EXPECT_EQ(p.message(), u"Campo Numero do documento restaurado."_s);
  // Checked on both sides: the service has dropped the override, and the page loaded afterwards
  // shows the original 1 again.
  EXPECT_FALSE(app.sped.overrideOf(u"icms-ipi"_s, u"C"_s, record(0).identityKey(), u"NUM_DOC"_s));
  EXPECT_FALSE(record(0).fieldByName(u"NUM_DOC"_s)->isOverridden);
  EXPECT_EQ(record(0).fieldByName(u"NUM_DOC"_s)->value, u"1"_s);
  // Edits and restores name no company root.
  for (const Request& request : app.sped.requests())
    if (request.method != "GET") {
      EXPECT_FALSE(request.target.contains("cnpjRoot"));
    }

  app.sped.route("POST", kRollback, FakeHttpService::text(500, "falhou"));
  // The field has to be overridden again first, since a restore of a plain field sends nothing and
  // the 500 would not be met.
  QCoro::waitFor(p.saveField(record(0), u"NUM_DOC"_s, u"78"_s));
  QCoro::waitFor(p.rollbackField(record(0), u"NUM_DOC"_s));
  EXPECT_EQ(p.message(), u"falhou"_s);
}

// An older, slower page never replaces a newer one (block C's records under block E), and only
// the newest request ends the wait.
TEST_F(SpedPreview, OnlyTheLatestPageRequestIsShown) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  app.sped.routeOnce(
      "GET", kRecords,
      Reply::held(FakeHttpService::json(
          200, {{"records", FakeSpedService::sampleRecords(10)}, {"totalRecords", 23}})));
  // Asks for page 2 of block C, whose reply is held, so this request is still open when block E is
  // asked for.
  QCoro::Task<> older = p.loadPage(2);
  // The first page was request one. Waiting for the second makes sure the held reply went to page
  // 2 before the source changes.
  ASSERT_TRUE(arrived("GET", kRecords, 2));
  p.setSource(source(u"E"_s, 4));
  // The wait ends while the older reply is still held, so it is the newer request that ended it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.loading(); }, 10000));
  EXPECT_EQ(p.source().block.code, u"E"_s);
  // Block E comes back without records here, so a record seen later could only be one of block
  // C's.
  EXPECT_TRUE(p.records().isEmpty());
  app.sped.releaseHolds();
  // The older request must have run to its end before the checks, or they would pass simply
  // because its reply had not come yet.
  QCoro::waitFor(std::move(older));
  EXPECT_TRUE(p.records().isEmpty());
  EXPECT_EQ(p.page(), 1);
}

TEST_F(SpedPreview, NewSource) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  QCoro::waitFor(p.nextPage());
  QCoro::waitFor(p.nextPage());
  ASSERT_EQ(p.page(), 3);
  (void)p.cellText(record(0), u"NUM_DOC"_s);
  const qsizetype before = app.sped.requests().size();

  // Same block and count: nothing happens.
  p.setSource(source(u"C"_s));
  EXPECT_EQ(app.sped.requests().size(), before);
  // The count shrinks under the page: the last page is loaded.
  p.setSource(source(u"C"_s, 12));
  // The total moves at once, before the reply. 12 records make two pages, so page 3 no longer
  // exists and page 2 is asked for.
  EXPECT_EQ(p.total(), 12);
  settlePreview();
  EXPECT_EQ(targets("GET", kRecords).last(),
            "/api/sped/modules/icms-ipi/blocks/C/records?page=2&pageSize=10&cnpjRoot=12345678");
  // The count grows: only the total moves.
  const qsizetype grown = app.sped.requests().size();
  p.setSource(source(u"C"_s, 40));
  EXPECT_EQ(p.total(), 40);
  // With 40 records the page shown still exists, so there is nothing to load.
  EXPECT_EQ(app.sped.requests().size(), grown);

  // Another block: page 1, every cell's text model dropped before its records come.
  p.setSource(source(u"E"_s));
  EXPECT_EQ(p.page(), 1);
  EXPECT_EQ(p.total(), 4);
  // Checked before waiting: the old block's records must not stand under the new block's name
  // while its page loads.
  EXPECT_TRUE(p.records().isEmpty());
  EXPECT_TRUE(p.cellTextKeys().isEmpty());
  settlePreview();
  // One request, so changing the source does not load the page twice.
  EXPECT_EQ(targets("GET", "/api/sped/modules/icms-ipi/blocks/E/records").size(), 1);
  // Another root of the same block starts again too.
  p.setSource({block(u"E"_s), u"icms-ipi"_s, u"99999999"_s});
  settlePreview();
  EXPECT_TRUE(targets("GET", "/api/sped/modules/icms-ipi/blocks/E/records")
                  .last()
                  .endsWith("cnpjRoot=99999999"));
}

// Block C's page comes back while block E's is on its way: it neither shows nor ends the wait.
TEST_F(SpedPreview, AQuickerOlderPageDoesNotEndANewerOnesWait) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  app.sped.route("GET", "/api/sped/modules/icms-ipi/blocks/E/records",
                 Reply::held(FakeHttpService::json(
                     200, {{"records", FakeSpedService::sampleRecords(2, u"E100"_s)}})));
  // Both requests are open at once here: this one is answered freely, while block E's reply is
  // held.
  QCoro::Task<> older = p.loadPage(2);
  p.setSource(source(u"E"_s));
  QCoro::waitFor(std::move(older));
  // Block C's reply is in by now, but the wait belongs to block E's request and goes on.
  EXPECT_TRUE(p.loading());
  EXPECT_TRUE(p.records().isEmpty());
  EXPECT_EQ(p.page(), 1);
  // Makes sure block E's request is at the service before the holds are released.
  ASSERT_TRUE(arrived("GET", "/api/sped/modules/icms-ipi/blocks/E/records", 1));
  app.sped.releaseHolds();
  settlePreview();
  ASSERT_EQ(p.records().size(), 2);
  EXPECT_EQ(p.records().first().code, u"E100"_s);
}

// The preview's screen left while a save waits: nothing of it changes any more.
TEST_F(SpedPreview, LeavingWhileASaveIsHeldChangesNothing) {
  SpedRecordsPreviewModel& p = preview();
  settlePreview();
  app.sped.route("PUT", kFields, Reply::held(FakeHttpService::json(200, Json::object())));
  QCoro::Task<> save = p.saveField(record(0), u"NUM_DOC"_s, u"5"_s);
  // The screen must be left after the edit was sent, or the test would not cover a reply that
  // comes too late.
  ASSERT_TRUE(app.sped.waitForRequest("PUT", kFields));
  p.markLeft();
  model->markLeft();
  const qsizetype before = app.sped.requests().size();
  app.sped.releaseHolds();
  // The save still runs to its end after the screen is left; it just has no effect.
  QCoro::waitFor(std::move(save));
  EXPECT_EQ(app.sped.requests().size(), before);
  EXPECT_EQ(reloads, 0);
  // The edit was accepted with 200, yet neither the reload nor the success message follows.
  EXPECT_FALSE(p.message());
}
