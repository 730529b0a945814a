// UI-thread time from a fiscal entry queue reply of 500 invoices to the frame showing it: the
// reply read into the screen's documents, the queue under the filter, the card's list reset and
// the layout and paint that follow (tiles sized by the delegate, see ShownWindow::settle), in a
// desktop window; then one scroll frame of the shown list.
#include <benchmark/benchmark.h>
#include <QListView>
#include <QScrollBar>
#include <nlohmann/json.hpp>
#include <string>

#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "bench/app/bench_counters.h"
#include "bench/app/shown_window.h"

namespace {

using Json = nlohmann::ordered_json;

const QSize kDesktop(1600, 900);

// `count` invoices in every queue status, with reasons of one to three item lines.
QByteArray queueReply(int count, int round) {
  static const char* const statuses[] = {
      "waiting_operation_link", "waiting_product_link", "rejected", "ready", "received",
      "waiting_tax_rule"};
  static const char* const reasons[] = {
      "CFOP 5102 sem operacao vinculada para a filial.",
      "Item 1: produto 7891000100103 nao localizado no Trelmo. Item 2: cadastre o vinculo do "
      "fornecedor.",
      "Item 1: custo calculado ficou maior que o preco de venda R$ 12,90 na filial. Item 2: nao "
      "possui preco de venda cadastrado. Item 3: ficou sem custo calculado.",
      "Nota validada, pronta para lancamento."};
  Json documents = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(10000 + i + round);
    documents.push_back({{"id", 1000 + i},
                         {"branchId", "1"},
                         {"branchName", "Filial Centro"},
                         {"companyCnpj", "12345678000195"},
                         {"supplierCnpj", "98765432000110"},
                         {"supplierName", "Distribuidora Atlantica de Bebidas Ltda"},
                         {"accessKey", "35250398765432000110550010000" + n + "100012345"},
                         {"brivexStatus", "classificada"},
                         {"workflowStatus", statuses[(i + round) % 6]},
                         {"reason", reasons[(i + round) % 4]},
                         {"mainCfop", "5102"},
                         {"series", "1"},
                         {"number", n},
                         {"issueDate", "2025-03-04T10:30:00-03:00"},
                         {"totalValue", 1000.0 + i * 12.5},
                         {"attempts", i % 4},
                         {"manualReleased", i % 5 == 0}});
  }
  return QByteArray::fromStdString(documents.dump());
}

struct QueueWindow {
  QueueWindow() : window(kDesktop), card(new FiscalEntryDocumentsCard({})) {}
  bool show() { return window.show(card); }
  // What the screen does with a reply, up to the shown frame; false when it could not be read.
  bool apply(const QByteArray& bytes) {
    bool read = false;
    window.apply([&] {
      const auto documents =
          readListReply<FiscalEntryDocument>(HttpResponse{200, bytes}, fiscalEntryListPolicy());
      if (!documents || !documents->has_value()) return;
      FiscalEntryDocumentsCardInput input;
      for (const FiscalEntryDocument& document : **documents)
        if (isFiscalEntryQueueStatus(document)) input.documents.append(document);
      input.version = ++version;
      input.statusFilter = QStringLiteral("all");
      card->render(input);
      read = true;
    });
    return read;
  }
  ShownWindow window;
  FiscalEntryDocumentsCard* card;
  quint64 version = 0;
};

void BM_FiscalEntryReplyToFrame(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  const QByteArray replies[] = {queueReply(rows, 0), queueReply(rows, 1)};
  QueueWindow shown;
  if (!shown.show() || !shown.apply(replies[0])) {
    bench.SkipWithError("the queue was not shown");
    return;
  }
  int which = 1;
  for (auto _ : bench) {
    shown.apply(replies[which]);
    which = 1 - which;
  }
  if (shown.card->list().model()->rowCount() != rows)
    bench.SkipWithError("the queue was not shown");
  reportRows(bench, rows);
}

void BM_FiscalEntryScrollFrame(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  QueueWindow shown;
  if (!shown.show() || !shown.apply(queueReply(rows, 0))) {
    bench.SkipWithError("the queue was not shown");
    return;
  }
  QScrollBar& bar = *shown.card->list().verticalScrollBar();
  int step = 120;
  for (auto _ : bench) {
    if (bar.value() + step > bar.maximum() || bar.value() + step < 0) step = -step;
    shown.window.apply([&] { bar.setValue(bar.value() + step); });
  }
  reportRows(bench, rows);
}

void queueSize(benchmark::internal::Benchmark* bench) {
  bench->ArgName("rows")->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_FiscalEntryReplyToFrame)->Apply(queueSize);
BENCHMARK(BM_FiscalEntryScrollFrame)->Apply(queueSize);
