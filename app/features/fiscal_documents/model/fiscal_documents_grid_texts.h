#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"
#include "app/helpers/list_page.h"

// The grid card's counts, chips and labels, and the pagination line.

struct SelectionCounts {
  int selected = 0;
  int withXml = 0;
  int sendable = 0;
  int written = 0;
  int launchable = 0;

  static SelectionCounts of(const QList<FiscalDocumentItem>& page, const QSet<QString>& keys);
};

struct ChipText {
  QString text;
  Tone tone;
  bool operator==(const ChipText&) const = default;
};

// The page chip, then the selection's: selected, with XML, written, of another kind than NF-e (55).
QList<ChipText> selectionChips(const SelectionCounts& counts, qsizetype shown, qint64 total);

// The labels of the filters in force, the texts as typed (trimmed).
QStringList activeFilterLabels(const FiscalDocumentsQuery& query,
                               const QList<FiscalDocumentsBranch>& branches);

// "Mostrando 101-120 de 120 documento(s)." or "Nenhum documento neste filtro.".
QString paginationText(const ListPage& page);
