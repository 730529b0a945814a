/*
 * Photographs the events page in nine states, at four window sizes, light and dark, which makes 72
 * pictures. Sample branches are built directly, while events and audit entries are written as JSON
 * and go through the app's own `fromJson`, so they reach the page in the form it normally reads.
 * `eventsShots` pairs each input with an optional scroll position, then builds a new window per
 * picture, renders the input, shows the window, scrolls it and saves it. The order matters,
 * because scroll positions are measured on a page that is already laid out. The current time is
 * passed in as a fixed value, so the pictures do not depend on the day they are taken.
 */
#include "tests/shots/events_sheet.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <string>

#include "app/features/events/view/audit_log_timeline.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/features/events/view/events_page.h"
#include "app/widgets/lists/page_list.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"

using Json = nlohmann::ordered_json;

namespace {

// The name becomes part of the picture's file name, so it must be unique here. The last value
// chooses the dense theme.
const ShotSize kEventSizes[] = {{u"desktop"_s, {1600, 900}, false},
                                {u"dense"_s, {1280, 720}, true},
                                {u"compact"_s, {960, 720}, true},
                                // Narrow enough for the map's column.
                                {u"800x600"_s, {800, 600}, true}};

// The ids "1" and "2" are the ones the sample events and audit entries refer to, and `busy`
// selects "2". Name and trade name differ, so a picture tells which of them the page shows.
QList<BranchConfig> branches() {
  BranchConfig centro;
  centro.id = u"1"_s;
  centro.name = u"Matriz Centro"_s;
  centro.tradeName = u"Delmora Centro"_s;
  BranchConfig norte;
  norte.id = u"2"_s;
  norte.name = u"Filial Norte"_s;
  norte.tradeName = u"Delmora Norte"_s;
  return {centro, norte};
}

// The newest first, every status once among the first twelve, times written with "Z", with an
// offset and without a zone.
QList<CommunicationEvent> communications() {
  // Read at -03:00, including the times without a zone, the list runs 14:04, 13:58, 13:41, 13:30,
  // 13:12, 12:55, 12:40, 12:20, 11:02. A new event must keep that order after conversion, not as
  // its text reads. The data also varies on purpose: "FAILED" is in capitals, one event has no
  // status, and some have no branch, branch name or duration. In this raw string \n stays as
  // written, and the JSON parser turns it into a line break.
  const Json events = Json::parse(R"([
    {"occurredAt": "2025-03-05T17:04:00Z", "system": "Trelmo DB", "direction": "Monitor -> Trelmo",
     "status": "FAILED", "title": "Leitura de produtos alterados", "branchId": "1",
     "branchName": "Matriz Centro", "durationMs": 30012,
     "detail": "Timeout ao conectar em 10.0.0.12:1433 depois de 30 s."},
    {"occurredAt": "2025-03-05T13:58:00-03:00", "system": "Brivex API",
     "direction": "Monitor -> Brivex", "status": "sent", "title": "Envio de produtos 0200",
     "branchId": "2", "branchName": "Filial Norte", "durationMs": 842,
     "detail": "Lote 18 entregue; aguardando processamento na Brivex."},
    {"occurredAt": "2025-03-05T13:41:00", "system": "Pelmonte DB",
     "direction": "Monitor -> Historico", "status": "success", "title": "Registro de historico",
     "branchId": "1", "branchName": "Matriz Centro", "durationMs": 35,
     "detail": "42 produtos lidos sem divergencias."},
    {"occurredAt": "2025-03-05T16:30:00Z", "system": "Brivex API",
     "direction": "Brivex -> Monitor", "status": "attention", "title": "Busca de retornos tributarios",
     "branchId": "2",
     "detail": "3 produtos sem NCM foram ignorados no envio.\nRevise o cadastro no Trelmo."},
    {"occurredAt": "2025-03-05T13:12:00-03:00", "system": "Brivex API",
     "direction": "Monitor -> Brivex", "status": "processing", "title": "Envio de documentos e precos",
     "detail": "A Brivex ainda esta processando o lote 17."},
    {"occurredAt": "2025-03-05T12:55:00", "system": "Trelmo DB", "direction": "Monitor -> Trelmo",
     "status": "pending", "title": "Gravacao de retorno no produto", "branchId": "1",
     "branchName": "Matriz Centro", "detail": "Aguardando a proxima janela de envio."},
    {"occurredAt": "2025-03-05T15:40:00Z", "system": "Monitor local", "direction": "Monitor",
     "status": "retrying", "title": "Rotina agendada", "durationMs": 12,
     "detail": "Nova tentativa agendada em 5 min."},
    {"occurredAt": "2025-03-05T12:20:00-03:00", "system": "Pelmonte DB",
     "direction": "Monitor -> Historico", "title": "Leitura de pendencias", "branchId": "2",
     "branchName": "Filial Norte", "detail": "Sem status informado pelo servico."},
    {"occurredAt": "2025-03-05T11:02:00", "system": "Trelmo DB", "direction": "Monitor -> Trelmo",
     "status": "success", "title": "Consulta de filiais", "durationMs": 210}
  ])");
  QList<CommunicationEvent> list;
  // The result is dereferenced straight away, so each sample must be one that `fromJson` accepts.
  // This holds for the other lists in this file as well.
  for (const Json& event : events) list.append(*CommunicationEvent::fromJson(event));
  return list;
}

QList<AuditLogEntry> auditEntries() {
  // One entry for each of four action types, with falling ids. They differ in what they leave out
  // or empty: the second has an empty old value and barcode, the third no branch name, the last no
  // EAN, barcode or details. The first has details over four lines, with uneven spaces around the
  // colons and a last line without one; the third has a description too long for one line.
  const Json entries = Json::parse(R"([
    {"id": 501, "occurredAt": "2025-03-05T17:01:00Z", "actionType": "product_return_applied",
     "branchId": "1", "branchName": "Matriz Centro", "branchCnpj": "12345678000195",
     "productCode": "1002", "productDescription": "Macarrao espaguete 500 g",
     "ean": "7891000100002", "ncm": "19021900", "barcode": "7891000100002",
     "oldValue": "00 - Tributada integralmente", "newValue": "60 - ICMS cobrado por ST",
     "details": "sac_alq: 18\n  SVC_CST : 060\nsss_csosn:102\nObservacao livre do retorno"},
    {"id": 500, "occurredAt": "2025-03-05T13:40:00-03:00", "actionType": "product_tax_normalized",
     "branchId": "2", "branchName": "Filial Norte", "branchCnpj": "12345678000276",
     "productCode": "1009", "productDescription": "Oleo de soja 900 ml", "ean": "7891000100009",
     "ncm": "15079011", "barcode": "", "oldValue": "",
     "newValue": "Figura 12 - PIS/COFINS monofasico"},
    {"id": 499, "occurredAt": "2025-03-05T12:15:00",
     "actionType": "product_send_preference_changed", "branchId": "1",
     "branchCnpj": "12345678000195", "productCode": "1016",
     "productDescription": "Suco de uva integral 1 L com um nome bem comprido para ver como a linha se comporta quando passa do espaco disponivel na tela, mesmo em janelas largas de escritorio",
     "ean": "7891000100016", "ncm": "20096100", "barcode": "7891000100016", "oldValue": "false",
     "newValue": "true", "details": "Marcado manualmente no monitor"},
    {"id": 498, "occurredAt": "2025-03-04T19:30:00Z", "actionType": "product_updated",
     "branchId": "2", "branchName": "Filial Norte", "branchCnpj": "12345678000276",
     "productCode": "1031", "productDescription": "Sabonete glicerina 90 g", "ncm": "34011190",
     "oldValue": "34011100", "newValue": "34011190"}
  ])");
  QList<AuditLogEntry> list;
  for (const Json& entry : entries) list.append(*AuditLogEntry::fromJson(entry));
  return list;
}

// `count` entries of both branches, newest first, every kind of action, value and details.
QList<AuditLogEntry> manyAuditEntries(int count) {
  static const char* const actions[] = {"product_return_applied", "product_tax_normalized",
                                        "product_send_preference_changed", "product_updated"};
  // Indexed by i % 4 like the actions, so each action comes with the same details throughout. Both
  // arrays must keep four entries.
  static const char* const details[] = {"", "sac_alq: 18", "",
                                        "sac_alq: 12\n  SVC_CST : 060\nsss_csosn:102"};
  QList<AuditLogEntry> list;
  for (int i = 0; i < count; ++i) {
    const std::string code = std::to_string(2000 + i);
    // Every third entry, from i = 1, belongs to the second branch. Of the others, those with i % 5
    // equal to 2 have an empty branch name but keep their id, such as i = 2 and i = 12.
    const bool north = i % 3 == 1;
    // A braced list of pairs that each start with a string becomes a JSON object. The numbers
    // added to i start high enough to keep their length: with 500 entries the EAN has 13 digits
    // and the NCM 8.
    const Json entry = {
        {"id", 9000 - i},
        {"occurredAt", "2025-03-05T16:" + std::to_string(10 + i % 50) + ":00Z"},
        {"actionType", actions[i % 4]},
        {"branchId", north ? "2" : "1"},
        {"branchName", north        ? "Filial Norte"
                       : i % 5 == 2 ? ""
                                    : "Matriz Centro"},
        {"branchCnpj", north ? "12345678000276" : "12345678000195"},
        {"productCode", code},
        {"productDescription", "Produto de mercearia " + code +
                                   (i % 7 == 4 ? " com um nome comprido que passa do espaco de "
                                                 "uma linha em janelas estreitas e largas"
                                               : "")},
        {"ean", "789100" + std::to_string(1000000 + i)},
        {"ncm", "1902" + std::to_string(1000 + i)},
        {"barcode", i % 4 == 1 ? "" : "789100" + std::to_string(1000000 + i)},
        {"oldValue", i % 6 == 3 ? "" : "00 - Tributada integralmente"},
        {"newValue", "60 - ICMS cobrado por ST " + code},
        {"details", details[i % 4]}};
    list.append(*AuditLogEntry::fromJson(entry));
  }
  return list;
}

// `count` communications, newest first, in every status.
QList<CommunicationEvent> manyCommunications(int count) {
  static const char* const systems[] = {"Trelmo DB", "Brivex API", "Pelmonte DB", "Monitor local"};
  static const char* const statuses[] = {"success", "sent", "failed", "attention", "pending", ""};
  QList<CommunicationEvent> list;
  for (int i = 0; i < count; ++i) {
    // The minute runs from 59 down to 10, so it has two digits without padding. Titles count down:
    // of 500 events the first is "Comunicacao 500" and the last "Comunicacao 1". Odd events belong
    // to branch "2", but only those with i % 4 equal to 1 carry its name, and events of branch "1"
    // have an empty one.
    const Json event = {
        {"occurredAt", "2025-03-05T16:" + std::to_string(59 - i % 50) + ":00Z"},
        {"system", systems[i % 4]},
        {"direction", std::string("Monitor -> ") + systems[i % 4]},
        {"status", statuses[i % 6]},
        {"title", "Comunicacao " + std::to_string(count - i)},
        {"detail", i % 3 == 2 ? "" : "Lote " + std::to_string(i) + " com 42 produtos."},
        {"branchId", i % 2 ? "2" : "1"},
        {"branchName", i % 4 == 1 ? "Filial Norte" : ""}};
    list.append(*CommunicationEvent::fromJson(event));
  }
  return list;
}

}  // namespace

void eventsShots(Gallery& gallery) {
  // 14:07 is three minutes after the newest sample event when local time is -03:00. It is a local
  // time, so in another zone its distance to the events written with an offset changes.
  const QDateTime now(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime);
  struct State {
    QString name;
    EventsPageInput input;
    // Where the sheet is scrolled to, on its page; none: its top.
    std::function<int(EventsPage&)> scrolledTo;
  };
  // 120 above where `target` (or its `at` point) stands on the page.
  const auto above = [](EventsPage& page, const QWidget& target, QPoint at = {}) {
    // Mapping to the scroll area's inner widget gives a position that does not depend on the
    // current scrolling; `target` must be inside that widget. A target at 800 gives 680, leaving
    // 120 pixels of the page above it. One at 90 gives -30, which the scroll bar limits to its
    // minimum.
    return target.mapTo(page.scrollArea()->widget(), at).y() - 120;
  };
  EventsPageInput filled{branches(), u"all"_s, communications(), 1, auditEntries(), 1, false, false,
                         false,      now};
  // Keeps the lists of `filled`, so this state shows work in progress over existing data, while
  // `loading` below shows it with nothing to display yet.
  EventsPageInput busy = filled;
  busy.selectedBranchId = u"2"_s;
  busy.loading = true;
  busy.checkingReturns = true;
  EventsPageInput empty{branches(), u"all"_s, {}, 1, {}, 1, false, false, false, now};
  EventsPageInput loading{branches(), u"all"_s, {}, 0, {}, 0, true, false, false, now};
  EventsPageInput many{
      branches(), u"all"_s, manyCommunications(500), 1, manyAuditEntries(500), 1, false, false,
      false,      now};
  // The names go into the file names and must differ, even where states share an input, as the
  // three "many" ones do. An empty function leaves the page at its top.
  const State states[] = {
      {u"statuses"_s, filled, {}},
      // The timeline from its fourth row: the statuses the top leaves below the fold.
      {u"timeline"_s, filled,
       [&](EventsPage& page) {
         const PageList& list = page.timeline()->list();
         // `visualRect` is relative to the list's viewport, so the viewport is the widget to map
         // from. Index 3 is the fourth row.
         return above(page, *list.viewport(), list.visualRect(list.model()->index(3, 0)).topLeft());
       }},
      {u"audit"_s, filled, [&](EventsPage& page) { return above(page, *page.auditCard()); }},
      {u"busy"_s, busy, {}},
      {u"empty"_s, empty, {}},
      {u"loading"_s, loading, {}},
      // 500 communications (the timeline shows the newest twelve) and 500 audit entries: the top,
      // the audit log's start and the page's end with the last entries.
      {u"many"_s, many, {}},
      {u"many_audit"_s, many, [&](EventsPage& page) { return above(page, *page.auditCard()); }},
      {u"many_end"_s, many,
       [](EventsPage& page) { return page.scrollArea()->verticalScrollBar()->maximum(); }}};
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ShotSize& size : kEventSizes)
      for (const State& state : states) {
        // A new window for each picture keeps scrolling and focus from carrying over to the next.
        // It is destroyed with its page at the end of the turn, after the picture is saved.
        auto window = themedWindow(stillShotTheme(brightness, size.dense), size.size);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The toolbar gets callbacks that do nothing, since the pictures need its look and not its
        // work.
        auto* page =
            new EventsPage({.toolbar = {[](const QString&) {}, [] {}, [] {}, [] {}}, .copy = {}});
        column->addWidget(page);
        page->render(state.input);
        // Asks for the size again now that the page is in and rendered, in case filling the window
        // changed it.
        window->resize(size.size);
        showExposed(*window);
        // Showing a window can give the focus to one of its controls, whose focus mark would then
        // be in the picture. There may be no focused widget, hence the test.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        if (state.scrolledTo) {
          // Lets pending layout work finish first. Before that, positions on the page and the
          // scroll bar's maximum can be out of date, and `setValue` would cut the target to the
          // old range.
          QApplication::processEvents();
          page->scrollArea()->verticalScrollBar()->setValue(state.scrolledTo(*page));
        }
        // Gives names such as "events_many_end_dense_dark", in the order state, size, brightness.
        gallery.save(*window, u"events_"_s + state.name + u'_' + size.name + u'_' +
                                  (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
      }
}
