/*
 * Fixed lists for the filter boxes, each pairing the value used in the query with its Portuguese
 * label. Each list is built on its first call and lives until the program ends, so callers may
 * keep the reference.
 */
#include "app/features/fiscal_documents/model/fiscal_documents_filter_choices.h"

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"

using namespace Qt::StringLiterals;

// Apart from the any choice, the values are status texts that manifestStatusLook reads; "pending"
// is the one it reaches through its fallback. Labels are plural here and singular in the grid.
const QList<FilterChoice>& manifestationChoices() {
  static const QList<FilterChoice> choices{
      {kAnyChoice.toString(), u"Todas"_s}, {u"pending"_s, u"Pendentes"_s},
      {u"acknowledged"_s, u"Ciencia"_s},   {u"confirmed"_s, u"Confirmadas"_s},
      {u"unknown"_s, u"Desconhecidas"_s},  {u"not_performed"_s, u"Nao realizadas"_s},
      {u"manifest_failed"_s, u"Falhas"_s}};
  return choices;
}

const QList<FilterChoice>& fileChoices() {
  static const QList<FilterChoice> choices{{kAnyChoice.toString(), u"Todos"_s},
                                           {u"xml"_s, u"XML completo"_s},
                                           {kSummaryFileChoice.toString(), u"Resumo SEFAZ"_s}};
  return choices;
}

// The values are the same kind codes that kindBadge tells apart.
const QList<FilterChoice>& documentKindChoices() {
  static const QList<FilterChoice> choices{{kAnyChoice.toString(), u"Todos"_s},
                                           {u"55"_s, u"NF-e 55"_s},
                                           {u"57"_s, u"CT-e 57"_s},
                                           {u"65"_s, u"NFC-e 65"_s}};
  return choices;
}

// Here the any choice stands last and the documents not yet written come first, unlike in the
// other lists.
const QList<FilterChoice>& fiscalEntryChoices() {
  static const QList<FilterChoice> choices{
      {kNotWrittenChoice.toString(), u"Nao escrituradas"_s},
      {kWrittenFiscalEntryStatus.toString(), u"Escrituradas"_s},
      {kAnyChoice.toString(), u"Todas"_s}};
  return choices;
}

// Returned by value, so the caller can put it into a list of its own and append the branches.
FilterChoice anyBranchChoice() {
  return {kAnyChoice.toString(), u"Todas"_s};
}
