/*
 * Checks how a fiscal document is turned into the data of its tile in the queue. fiscalEntryTile
 * gathers label, tone, guidance, chips, lines, facts and buttons from the status, the reason and
 * the other fields, and the tests compare these without drawing anything. The helpers for
 * splitting a reason into lines, marking its money phrases, and writing dates and button labels
 * are also tested directly, each with its own table.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"

// How an invoice reads as a tile: labels, guidance, the actions offered, reason lines and their
// emphasis, dates and totals.

using namespace Qt::StringLiterals;

namespace {

// The main CFOP is preset because the CFOP guidance quotes it; a test that needs an invoice
// without one clears it.
FiscalEntryDocument tileInvoice(const char* status, const char* reason, bool released = false) {
  FiscalEntryDocument d;
  d.workflowStatus = QString::fromUtf8(status);
  d.reason = QString::fromUtf8(reason);
  d.manualReleased = released;
  d.mainCfop = u"5102"_s;
  return d;
}

// Keeps the order of the buttons, so the comparisons below check their sequence as well as their
// presence.
QList<TileAction> actions(const FiscalEntryTile& tile) {
  QList<TileAction> shown;
  for (const TileButton& button : tile.buttons) shown << button.action;
  return shown;
}

}  // namespace

TEST(FiscalEntryTile, LabelsGuidanceAndActionsFollowStatusAndReason) {
  using A = TileAction;
  struct Row {
    FiscalEntryDocument document;
    QString label;
    Tone tone;
    bool cfopGuidance, icmsGuidance;
    QList<A> actions;
  };
  // Status and reason together choose the buttons. Retry comes first and Remove last in each row,
  // and Release is left out when the invoice is already released, as in the first rejected row.
  // Launch goes with ready but not with ready_to_launch. An ICMS reason takes LinkCfop away, since
  // linking the CFOP would not solve it.
  const Row rows[] = {
      {tileInvoice("waiting_operation_link", "CFOP sem operacao"),
       u"Vincular CFOP"_s,
       Tone::Warning,
       true,
       false,
       {A::Retry, A::LinkCfop, A::Release, A::Remove}},
      {tileInvoice("waiting_operation_link", "Falta REGRA ICMS de compra"),
       u"Revisar ICMS"_s,
       Tone::Warning,
       false,
       true,
       {A::Retry, A::Release, A::Remove}},
      {tileInvoice("waiting_product_link", "Item 4: produto inativo/excluido no Trelmo"),
       u"Ativar produto"_s,
       Tone::Danger,
       false,
       false,
       {A::Retry, A::Release, A::ActivateProducts, A::Remove}},
      {tileInvoice("waiting_product_link", "produto 77 possui vinculo fornecedor-produto inativo"),
       u"Vincular produto"_s,
       Tone::Danger,
       false,
       false,
       {A::Retry, A::Release, A::ActivateProducts, A::LinkProduct, A::Remove}},
      {tileInvoice("waiting_product_link", "produto inativo/excluído no Trelmo"),
       u"Ativar produto"_s,
       Tone::Danger,
       false,
       false,
       {A::Retry, A::Release, A::ActivateProducts, A::Remove}},
      {tileInvoice("rejected", "O custo calculado ficou mais que o dobro do custo anterior", true),
       u"Rejeitada"_s,
       Tone::Danger,
       false,
       false,
       {A::Retry, A::AdjustFraction, A::Remove}},
      {tileInvoice("rejected", "custo calculado acima do esperado"),
       u"Rejeitada"_s,
       Tone::Danger,
       false,
       false,
       {A::Retry, A::Release, A::Remove}},
      {tileInvoice("ready", ""),
       u"Pronta"_s,
       Tone::Success,
       false,
       false,
       {A::Retry, A::Release, A::Launch, A::Remove}},
      {tileInvoice("ready_to_launch", ""),
       u"Pronta para lancar"_s,
       Tone::Success,
       false,
       false,
       {A::Retry, A::Release, A::Remove}},
      {tileInvoice("waiting_tax_rule", ""),
       u"Revisar ICMS"_s,
       Tone::Warning,
       false,
       true,
       {A::Retry, A::Release, A::Remove}},
  };
  for (const Row& row : rows) {
    const FiscalEntryTile tile = fiscalEntryTile(row.document);
    const std::string name = row.document.reason.toStdString();
    EXPECT_EQ(tile.statusLabel, row.label) << name;
    EXPECT_EQ(tile.statusTone, row.tone) << name;
    // Both sides are booleans, so a row also fails when guidance appears that it should not have.
    EXPECT_EQ(tile.guidance.contains(u"vincule o CFOP 5102 desta filial"), row.cfopGuidance)
        << name;
    EXPECT_EQ(tile.guidance.contains(u"revise as regras de ICMS"), row.icmsGuidance) << name;
    EXPECT_EQ(actions(tile), row.actions) << name;
    // The first chip repeats the effective status, so an operation link with an ICMS reason reads
    // "Revisar ICMS" there too.
    EXPECT_EQ(tile.chips.first().label, row.label) << name;
  }
}

TEST(FiscalEntryTile, ChipsLinesAndFactsOfABareInvoice) {
  // Released but otherwise empty: this gives the "Liberada" chip, and no CFOP chip once the CFOP
  // is cleared.
  FiscalEntryDocument d = tileInvoice("received", "", true);
  d.mainCfop.clear();
  const FiscalEntryTile bare = fiscalEntryTile(d);
  QStringList chips;
  for (const TileChip& chip : bare.chips) chips << chip.label;
  EXPECT_EQ(chips, (QStringList{u"Recebida"_s, u"Brivex"_s, u"Liberada"_s}));
  ASSERT_EQ(bare.lines.size(), 2);  // no supplier lines
  EXPECT_EQ(bare.lines[0].value, u"NF - serie - - -");
  EXPECT_TRUE(bare.lines[0].emphasized);
  EXPECT_EQ(bare.reasonLines, (QList<QList<ReasonSpan>>{{{u"Sem motivo registrado."_s, false}}}));
  QStringList facts;
  for (const TileFact& fact : bare.facts) facts << fact.text;
  // Missing facts keep their place as a dash, so the positions read further down by index stay the
  // same when values arrive.
  EXPECT_EQ(facts, (QStringList{u"-"_s, u"-"_s, u"-"_s, u"0 tentativa(s)"_s}));

  d.supplierName = u"Fornecedor"_s;
  d.totalValue = 1234567.006;
  d.issueDate = QDateTime(QDate(2025, 3, 4), QTime(22, 30), Qt::OffsetFromUTC, -3 * 3600);
  d.mainCfop = u"5102"_s;
  const FiscalEntryTile full = fiscalEntryTile(d);
  // A supplier name alone adds two lines. The one without a value shows a dash but has an empty
  // copy value, so the dash is not offered as text to copy.
  ASSERT_EQ(full.lines.size(), 4);
  EXPECT_EQ(full.lines[2].value, u"-");
  EXPECT_EQ(full.lines[2].copyValue, u"");
  EXPECT_EQ(full.chips[2].label, u"CFOP 5102");
  EXPECT_EQ(full.chips[2].tone, Tone::Brand);
  // The day is taken at the date's own offset: 22:30 at -03:00 is 01:30 on the 5th in UTC, yet the
  // tile shows the 4th.
  EXPECT_EQ(full.facts[1].text, u"04/03/2025");
  // Rounded to two decimals, with a point and no thousands marks: 1234567.006 becomes 1234567.01.
  EXPECT_EQ(full.facts[2].text, u"1234567.01");
  // The epoch itself counts as no date. Below, day and month are padded to two digits but the year
  // 987 is not padded to four.
  EXPECT_EQ(tileDateLabel(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)), u"-");
  EXPECT_EQ(tileDateLabel(QDateTime(QDate(987, 1, 2), QTime(0, 0), Qt::UTC)), u"02/01/987");
}

TEST(FiscalEntryTile, ReasonsSplitAtTwoOrMoreItemMarkers) {
  // A marker is the word item in any case, a blank, a number and a colon, with more blanks
  // allowed. "Item1:" lacks the blank, so that text holds one marker and stays whole. Text before
  // the first marker becomes a line of its own.
  const std::pair<QString, QStringList> rows[] = {
      {u"  "_s, {u"Sem motivo registrado."_s}},
      {u"Item 1: so um"_s, {u"Item 1: so um"_s}},
      {u"Nota com erros. item 1: primeiro ITEM  2 : segundo"_s,
       {u"Nota com erros."_s, u"item 1: primeiro"_s, u"ITEM  2 : segundo"_s}},
      {u"Item 1:a Item 2:b"_s, {u"Item 1:a"_s, u"Item 2:b"_s}},
      {u"Item1: junto Item 2: b"_s, {u"Item1: junto Item 2: b"_s}},
  };
  for (const auto& [reason, lines] : rows)
    EXPECT_EQ(splitFiscalEntryReasonLines(reason), lines) << reason.toStdString();
}

TEST(FiscalEntryTile, MoneyPhrasesAreEmphasisedOnceEach) {
  using S = ReasonSpan;
  // Joined together, the spans give back the line, so nothing is lost between them. An emphasised
  // phrase runs through its amount, as in "R$ 12,90", and stops there: the final full stop stays
  // plain. An empty line still gives one empty span.
  const std::pair<QString, QList<S>> rows[] = {
      {u"Item 1: custo ficou maior que o preço de venda R$ 12,90 e nao possui preco de venda cadastrado."_s,
       {{u"Item 1: custo "_s, false},
        {u"ficou maior que o preço de venda R$ 12,90"_s, true},
        {u" e "_s, false},
        {u"nao possui preco de venda cadastrado"_s, true},
        {u"."_s, false}}},
      {u"FICOU SEM CUSTO CALCULADO"_s, {{u"FICOU SEM CUSTO CALCULADO"_s, true}}},
      {u"nada a destacar"_s, {{u"nada a destacar"_s, false}}},
      {u""_s, {{u""_s, false}}},
      // The later phrase starts inside the earlier one: emphasised once, as part of the first.
      {u"ficou menor que metade do custo anterior R$ 1,00 ficou sem custo calculado"_s,
       {{u"ficou menor que metade do custo anterior R$ 1,00"_s, true},
        {u" "_s, false},
        {u"ficou sem custo calculado"_s, true}}},
  };
  for (const auto& [line, spans] : rows)
    EXPECT_EQ(buildReasonSpans(line), spans) << line.toStdString();
}

TEST(FiscalEntryTile, TheLaunchReadsLancandoOnlyWhileBusy) {
  EXPECT_EQ(tileActionLabel(TileAction::Launch, true), u"Lancando");
  EXPECT_EQ(tileActionLabel(TileAction::Launch, false), u"Lancar no Trelmo");
  // Other actions keep their text while busy; the launch is the one tested here that changes.
  EXPECT_EQ(tileActionLabel(TileAction::ActivateProducts, true), u"Ativar produtos");
}
