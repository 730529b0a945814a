// UI-thread time of the events screen's two lists, from a reply to the frame showing it: the
// reply read as the screen's model reads it, the page rendered with it and the layout and paint
// that follow (see ShownWindow::settle), in a desktop window holding the screen's scrolling page.
// The audit log's replies land on a page already showing 80 communications; the communications'
// on a page already showing 100 audit entries. The first apply goes to a page shown afresh, later
// ones to the same page with every entry changed; then one frame while scrolling the page
// through the audit log.
#include <benchmark/benchmark.h>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/api/reply_read.h"
#include "app/features/events/view/audit_log_timeline.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/features/events/view/event_list_card.h"
#include "app/features/events/view/events_page.h"
#include "bench/app/bench_counters.h"
#include "bench/app/first_apply.h"
#include "bench/app/shown_window.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);

// `count` audit entries of two branches; rounds differ in every entry. Every other entry is a
// Brivex return with its details, of one to four lines.
QByteArray auditReply(int count, int round) {
  static const char* const actions[] = {"product_return_applied", "product_tax_normalized",
                                        "product_return_applied",
                                        "product_send_preference_changed"};
  static const char* const details[] = {
      "sac_alq: 18", "sac_alq: 18\n  SVC_CST : 060",
      "sac_alq: 12\nsss_csosn:102\nObservacao livre do retorno",
      "sac_alq: 18\n  SVC_CST : 060\nsss_csosn:102\nRetorno aplicado no cadastro do produto pela "
      "rotina da noite, com a aliquota e o CST informados pela Brivex"};
  Json entries = Json::array();
  for (int i = 0; i < count; ++i) {
    const int n = i + round * count;
    const std::string code = std::to_string(1000 + n);
    const bool north = n % 3 == 1;
    Json entry = {{"id", 100000 - n},
                  {"occurredAt",
                   "2025-03-05T1" + std::to_string(n % 10) + ":0" + std::to_string(n % 6) + ":00Z"},
                  {"actionType", actions[n % 4]},
                  {"branchId", north ? "2" : "1"},
                  {"branchName", north ? "Filial Norte" : "Matriz Centro"},
                  {"branchCnpj", north ? "12345678000276" : "12345678000195"},
                  {"productCode", code},
                  {"productDescription", "Produto de mercearia " + code +
                                             (n % 5 == 0 ? " em embalagem economica com "
                                                           "rotulo novo da campanha de verao"
                                                         : "")},
                  {"ean", "789100" + std::to_string(1000000 + n)},
                  {"ncm", "1902" + std::to_string(1000 + n % 9000)},
                  {"barcode", n % 4 == 1 ? "" : "789100" + std::to_string(1000000 + n)},
                  {"fieldName", n % 2 ? "id_figura" : "id_calc_icms"},
                  {"oldValue", n % 7 == 3 ? "" : "00 - Tributada integralmente " + code},
                  {"newValue", "60 - ICMS cobrado anteriormente por ST " + code}};
    if (n % 2 == 0) entry["details"] = details[(n / 2) % 4];
    entries.push_back(entry);
  }
  return QByteArray::fromStdString(entries.dump());
}

// `count` communications, newest first, in every status; rounds differ in every one.
QByteArray communicationsReply(int count, int round) {
  static const char* const systems[] = {"Trelmo DB", "Brivex API", "Pelmonte DB", "Brivex API"};
  static const char* const statuses[] = {"success",   "sent",    "failed",
                                         "attention", "pending", "success"};
  Json events = Json::array();
  for (int i = 0; i < count; ++i) {
    const int n = i + round * count;
    const std::string which = std::to_string(n);
    events.push_back(
        {{"id", 50000 - n},
         {"occurredAt",
          "2025-03-05T1" + std::to_string(n % 10) + ":0" + std::to_string(n % 6) + ":00Z"},
         {"system", systems[n % 4]},
         {"direction", "Monitor -> " + std::string(systems[n % 4])},
         {"status", statuses[n % 6]},
         {"title", "Leitura de produtos alterados " + which},
         {"detail", n % 3 == 2 ? "" : "Lote " + which + " entregue; 42 produtos lidos."},
         {"branchId", n % 2 ? "2" : "1"},
         {"branchName", n % 2 ? "Filial Norte" : ""},
         {"durationMs", 100 + n % 900}});
  }
  return QByteArray::fromStdString(events.dump());
}

template <class T>
QList<T> readList(const QByteArray& bytes) {
  Result<std::optional<QList<T>>> list =
      readListReply<T>(HttpResponse{200, bytes}, ListReplyPolicy::failUnreadable());
  return list && *list ? **list : QList<T>();
}

// The list a benchmark lands its replies on.
enum class List { Audit, Communications };

QByteArray reply(List list, int count, int round) {
  return list == List::Audit ? auditReply(count, round) : communicationsReply(count, round);
}

struct EventsWindow {
  EventsWindow()
      : window(kDesktop),
        page(
            new EventsPage({.toolbar = {[](const QString&) {}, [] {}, [] {}, [] {}}, .copy = {}})) {
    input.selectedBranchId = u"all"_s;
    input.now = QDateTime(QDate(2025, 3, 5), QTime(14, 7));
  }
  bool show() {
    page->render(input);
    return window.show(page);
  }
  // What the screen does with a reply of one list, up to the shown frame; false when it was not
  // read.
  bool apply(List list, const QByteArray& bytes) {
    bool read = false;
    window.apply([&] {
      if (list == List::Audit) {
        input.auditEntries = readList<AuditLogEntry>(bytes);
        ++input.auditVersion;
        read = !input.auditEntries.isEmpty();
      } else {
        input.communications = readList<CommunicationEvent>(bytes);
        ++input.communicationsVersion;
        read = !input.communications.isEmpty();
      }
      page->render(input);
    });
    return read;
  }
  EventListCard& card(List list) const {
    return list == List::Audit ? static_cast<EventListCard&>(*page->auditCard())
                               : *page->timeline();
  }

  ShownWindow window;
  EventsPage* page;
  EventsPageInput input;
};

// A page made with the other list already there, as a first load leaves it: 100 audit entries
// under the communications, 80 communications above the audit log.
std::unique_ptr<EventsWindow> pageFor(List list) {
  auto shown = std::make_unique<EventsWindow>();
  if (list == List::Audit) {
    shown->input.communications = readList<CommunicationEvent>(communicationsReply(80, 7));
    shown->input.communicationsVersion = 1;
  } else {
    shown->input.auditEntries = readList<AuditLogEntry>(auditReply(100, 7));
    shown->input.auditVersion = 1;
  }
  return shown;
}

void BM_EventsFirstApply(benchmark::State& bench, List list) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray bytes = reply(list, rows, 0);
  timeFirstApply(
      bench, [&] { return pageFor(list); },
      [&](EventsWindow& shown) { return shown.apply(list, bytes); },
      [&](EventsWindow& shown) { return !shown.card(list).showsEmptyState(); },
      "the list was not shown");
  reportRows(bench, rows);
}

void BM_EventsLaterApply(benchmark::State& bench, List list) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray replies[] = {reply(list, rows, 0), reply(list, rows, 1)};
  const std::unique_ptr<EventsWindow> shown = pageFor(list);
  if (!shown->show() || !shown->apply(list, replies[1])) {
    bench.SkipWithError("the list was not shown");
    return;
  }
  int which = 0;
  for (auto _ : bench) {
    shown->apply(list, replies[which]);
    which = 1 - which;
  }
  reportRows(bench, rows);
}

// Frames of the page scrolled 120 pixels at a time over the list, from its top down to its end
// (or the page's) and back.
void BM_EventsScrollFrame(benchmark::State& bench, List list) {
  const int rows = static_cast<int>(bench.range(0));
  const std::unique_ptr<EventsWindow> shown = pageFor(list);
  if (!shown->show() || !shown->apply(list, reply(list, rows, 0))) {
    bench.SkipWithError("the list was not shown");
    return;
  }
  QScrollBar& bar = *shown->page->scrollArea()->verticalScrollBar();
  const QWidget& card = shown->card(list);
  const int from = card.y();
  const int to = std::min(bar.maximum(), card.y() + card.height());
  shown->window.apply([&] { bar.setValue(from); });
  int step = 120;
  for (auto _ : bench) {
    if (bar.value() + step > to || bar.value() + step < from) step = -step;
    shown->window.apply([&] { bar.setValue(bar.value() + step); });
  }
  reportRows(bench, rows);
}

void auditSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("entries")->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void communicationSizes(benchmark::internal::Benchmark* bench) {
  bench->ArgName("events")->Arg(80)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(BM_EventsFirstApply, audit, List::Audit)->Apply(auditSizes);
BENCHMARK_CAPTURE(BM_EventsLaterApply, audit, List::Audit)->Apply(auditSizes);
BENCHMARK_CAPTURE(BM_EventsScrollFrame, audit, List::Audit)->Apply(auditSizes);
BENCHMARK_CAPTURE(BM_EventsFirstApply, communications, List::Communications)
    ->Apply(communicationSizes);
BENCHMARK_CAPTURE(BM_EventsLaterApply, communications, List::Communications)
    ->Apply(communicationSizes);
BENCHMARK_CAPTURE(BM_EventsScrollFrame, communications, List::Communications)
    ->Apply(communicationSizes);
