/*
 * Builds the texts around the grid: chips that sum up the selection, labels of the active filters
 * and the pagination line. SelectionCounts::of is the first step for the chips, since
 * selectionChips works from its counts and not from the documents.
 */
#include "app/features/fiscal_documents/model/fiscal_documents_grid_texts.h"

using namespace Qt::StringLiterals;

// Walks the page, so keys of documents not on it count for nothing. The counts are nested: written
// is within sendable, sendable within withXml, withXml within selected. Three ticked documents
// with XML, one sendable and written, one sendable and not written, one not sendable, give withXml
// 3, sendable 2, written 1 and launchable 2.
SelectionCounts SelectionCounts::of(const QList<FiscalDocumentItem>& page,
                                    const QSet<QString>& keys) {
  SelectionCounts counts;
  for (const FiscalDocumentItem& document : page) {
    if (!keys.contains(document.selectionKey())) continue;
    ++counts.selected;
    if (!document.hasXml) continue;
    ++counts.withXml;
    const bool sendable = document.canSendToFiscalEntry();
    const bool written = sendable && document.isFiscalEntryWritten();
    if (sendable) ++counts.sendable;
    if (written) ++counts.written;
    if (!written) ++counts.launchable;
  }
  return counts;
}

QList<ChipText> selectionChips(const SelectionCounts& c, qsizetype shown, qint64 total) {
  QList<ChipText> chips{
      {QString::number(shown) + u" exibida(s) de "_s + QString::number(total), Tone::Info}};
  // With nothing selected the other counts are zero too, so the first chip stands alone.
  if (c.selected > 0) {
    chips.append({QString::number(c.selected) + u" selecionada(s)"_s, Tone::Success});
    chips.append({QString::number(c.withXml) + u" com XML"_s,
                  c.withXml == c.selected ? Tone::Success : Tone::Warning});
  }
  if (c.written > 0)
    chips.append({QString::number(c.written) + u" ja escriturada(s)"_s, Tone::Secondary});
  // With 5 documents holding XML and 3 of them sendable, the chip reports 2.
  if (c.sendable < c.withXml)
    chips.append({QString::number(c.withXml - c.sendable) + u" fora do modelo 55"_s, Tone::Danger});
  return chips;
}

// Labels follow a fixed order, and a filter left at "all" adds none. File, kind and entry values
// without a text of their own are shown raw, so the filter stays visible.
QStringList activeFilterLabels(const FiscalDocumentsQuery& q,
                               const QList<FiscalDocumentsBranch>& branches) {
  QStringList labels;
  if (q.branch != u"all") {
    // The id serves as the label until a branch with that id is found, for instance while the
    // branch list is still empty.
    QString label = u"Filial "_s + q.branch;
    for (const FiscalDocumentsBranch& branch : branches)
      if (branch.branchId == q.branch) {
        label = branch.branchName;
        break;
      }
    labels << label;
  }
  if (q.manifestation != u"all") labels << manifestStatusLabel(q.manifestation);
  if (q.file != u"all")
    labels << (q.file == u"xml"       ? u"XML completo"_s
               : q.file == u"summary" ? u"Resumo SEFAZ"_s
                                      : q.file);
  if (q.kindCode != u"all")
    labels << (q.kindCode == u"55"   ? u"NF-e modelo 55"_s
               : q.kindCode == u"57" ? u"CT-e modelo 57"_s
               : q.kindCode == u"65" ? u"NFC-e modelo 65"_s
                                     : QString(u"Modelo "_s + q.kindCode));
  if (q.fiscalEntry != u"all")
    labels << (q.fiscalEntry == u"not_written" ? u"Nao escrituradas"_s
               : q.fiscalEntry == u"written"   ? u"Escrituradas"_s
                                               : q.fiscalEntry);
  if (q.hideParticipantEntryDocuments) labels << u"Oculta entrada do participante"_s;
  if (q.hideEventFiles) labels << u"Oculta eventos"_s;
  if (q.hideSefazSummaries) labels << u"Oculta resumo SEFAZ"_s;
  // Free text filters count as active only when something is left after trimming.
  const auto text = [&labels](const QString& prefix, const QString& value) {
    if (const QString trimmed = value.trimmed(); !trimmed.isEmpty()) labels << prefix + trimmed;
  };
  text(u"Chave: "_s, q.accessKey);
  text(u"Emitente: "_s, q.issuer);
  text(u"Serie: "_s, q.series);
  text(u"Numero: "_s, q.number);
  return labels;
}

QString paginationText(const ListPage& page) {
  // An empty result is answered first, as it has no range to print.
  if (page.total <= 0) return u"Nenhum documento neste filtro."_s;
  return u"Mostrando "_s + QString::number(page.first()) + u'-' + QString::number(page.last()) +
         u" de "_s + QString::number(page.total) + u" documento(s)."_s;
}
