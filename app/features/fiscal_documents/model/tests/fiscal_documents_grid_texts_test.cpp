/*
 * Checks the texts built around the grid from plain values: a query, a page of rows, a set of
 * selected keys. The functions under test take their input as arguments and return texts, counts
 * or chips, so no model or backend is involved. The selection test goes through two steps, because
 * the chips are made from the counts worked out before them.
 */
#include <gtest/gtest.h>

#include "app/features/fiscal_documents/model/fiscal_document_rows.h"
#include "app/features/fiscal_documents/model/fiscal_documents_grid_texts.h"

// The list card's labels and counts, the pagination line and the grid's badge and tooltips.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(FiscalDocumentsGridTexts, ThePaginationLine) {
  struct Case {
    qint64 page, size, total;
    qsizetype shown;
    QString text;
  };
  // The first number is (3 - 1) * 50 + 1 = 101 and the last adds the rows really shown, 100 + 20 =
  // 120, not the page size. That is why a short first page ends at 5 rather than 50. A total of
  // zero has its own sentence.
  const Case cases[] = {
      {3, 50, 120, 20, u"Mostrando 101-120 de 120 documento(s)."_s},
      {1, 50, 5, 5, u"Mostrando 1-5 de 5 documento(s)."_s},
      {1, 25, 0, 0, u"Nenhum documento neste filtro."_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paginationText({c.page, c.size, c.total, c.shown}), c.text) << c.page;
}

TEST(FiscalDocumentsGridTexts, ActiveFilterLabels) {
  // An untouched query already filters: its fiscal entry choice and its three switches give one
  // label each.
  EXPECT_EQ(activeFilterLabels(FiscalDocumentsQuery(), {}),
            (QStringList{u"Nao escrituradas"_s, u"Oculta entrada do participante"_s,
                         u"Oculta eventos"_s, u"Oculta resumo SEFAZ"_s}));
  FiscalDocumentsQuery none;
  // The defaults have to be switched off one by one to reach a query without labels.
  none.fiscalEntry = u"all"_s;
  none.hideParticipantEntryDocuments = none.hideEventFiles = none.hideSefazSummaries = false;
  EXPECT_TRUE(activeFilterLabels(none, {}).isEmpty());

  FiscalDocumentsQuery q = none;
  q.branch = u"2"_s;
  q.manifestation = u"manifest_failed"_s;
  q.file = u"summary"_s;
  q.kindCode = u"99"_s;
  q.fiscalEntry = u"written"_s;
  q.number = u" 123 "_s;
  q.issuer = u"  "_s;
  const FiscalDocumentsBranch branch =
      FiscalDocumentsBranch::fromJson(Json{{"branchId", "2"}, {"branchName", "Campinas"}});
  // Labels follow a fixed order, with the texts last. The number is trimmed, the blank issuer
  // gives no label, and a kind without a name shows its code.
  EXPECT_EQ(activeFilterLabels(q, {branch}),
            (QStringList{u"Campinas"_s, u"Falhou"_s, u"Resumo SEFAZ"_s, u"Modelo 99"_s,
                         u"Escrituradas"_s, u"Numero: 123"_s}));
  // When the branch is not in the list, its id takes the place of the name.
  EXPECT_EQ(activeFilterLabels(q, {}).first(), u"Filial 2"_s);
}

TEST(FiscalDocumentsGridTexts, SelectionCountsAndChips) {
  const auto doc = [](const char* key, const char* kindCode, bool xml, const char* entry) {
    return FiscalDocumentItem::fromJson(Json{{"branchId", "1"},
                                             {"accessKey", key},
                                             {"documentModel", kindCode},
                                             {"hasXml", xml},
                                             {"fiscalEntryStatus", entry}});
  };
  // The four rows vary model, XML and entry status, so that each count below picks a different
  // set.
  const QList<FiscalDocumentItem> page = {
      doc("a", "55", true, "pending"), doc("b", "57", true, "written"),
      doc("c", "55", false, "pending"), doc("d", "55", true, "written")};
  const SelectionCounts counts =
      SelectionCounts::of(page, {u"1|a"_s, u"1|b"_s, u"1|c"_s, u"1|d"_s});
  EXPECT_EQ(counts.selected, 4);
  EXPECT_EQ(counts.withXml, 3);
  // Rows a and d: model 55 with XML, whether written or not.
  EXPECT_EQ(counts.sendable, 2);
  // Only d counts, because b is written but is of model 57.
  EXPECT_EQ(counts.written, 1);
  // Rows a and b; d is left out as a written 55, and c has no XML.
  EXPECT_EQ(counts.launchable, 2);  // a 57 written is still launchable
  // The last chip stands for b, the one row with XML outside model 55. Row c lacks XML but is of
  // model 55, so it does not count there.
  EXPECT_EQ(selectionChips(counts, 4, 9),
            (QList<ChipText>{{u"4 exibida(s) de 9"_s, Tone::Info},
                             {u"4 selecionada(s)"_s, Tone::Success},
                             {u"3 com XML"_s, Tone::Warning},
                             {u"1 ja escriturada(s)"_s, Tone::Secondary},
                             {u"1 fora do modelo 55"_s, Tone::Danger}}));
}

TEST(FiscalDocumentsGridTexts, BadgesAndTheFiscalEntryTooltip) {
  const auto doc = [](const Json& fields) { return FiscalDocumentItem::fromJson(fields); };
  // An event is shown as one even when it carries model 55.
  const KindBadge event = kindBadge(doc({{"documentType", "EVENTO"}, {"documentModel", "55"}}));
  EXPECT_EQ(event.code + u'/' + event.type, u"EV/EVT"_s);
  EXPECT_EQ(event.tooltip, u"Evento de documento fiscal"_s);
  // An empty model still gives a full tooltip, with "--" for the code and "XML" for the type.
  EXPECT_EQ(kindBadge(doc({{"documentModel", ""}})).tooltip, u"Modelo fiscal -- - XML"_s);
  EXPECT_EQ(kindBadge(doc({{"documentModel", "57"}})).tooltip, u"Modelo fiscal 57 - CT-e"_s);

  EXPECT_EQ(fiscalEntryTooltip(doc({{"fiscalEntryStatus", "written"}, {"trelmoEntryId", 77}})),
            u"Escrituracao: Ja escriturada. Entrada Trelmo 77"_s);
  // Without an entry id the sentence simply ends after the status.
  EXPECT_EQ(fiscalEntryTooltip(doc({{"fiscalEntryStatus", "written"}})),
            u"Escrituracao: Ja escriturada."_s);
  EXPECT_EQ(fiscalEntryTooltip(doc({{"fiscalEntryStatus", "not_written"}})),
            u"Escrituracao: Nao lancada. Ainda nao foi confirmada no Trelmo."_s);
}
