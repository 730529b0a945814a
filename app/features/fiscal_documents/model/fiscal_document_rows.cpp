/*
 * Turns the documents of one page into grid cells: widths, titles, alignment, texts and tooltips
 * come from free functions, and the table model answers the view's role queries with them. Rows
 * arrive through setDocuments, while ticks, running manifestations and the details request arrive
 * through setMarks, as sets of selection keys that data looks up for each row. The two inputs are
 * independent, so a reset of the rows keeps the marks. A click on a tick goes out as tickRequested
 * and shows only once setMarks brings the new selection back.
 */
#include "app/features/fiscal_documents/model/fiscal_document_rows.h"

#include <array>

#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

namespace {

// One width per column in the order of DocumentColumn. They add up to 1360, the value of
// kDocumentGridWidth, so changing a width or adding a column means changing that constant too.
constexpr std::array<int, kDocumentColumnCount> kWidths = {42,  210, 44, 218, 246, 92,
                                                           112, 78,  82, 88,  148};

}  // namespace

// The column is used as an index without a bounds check: pass one of the eleven named columns, not
// the filler, whose index 11 lies past the end of the array.
int documentColumnWidth(DocumentColumn column) {
  return kWidths[size_t(column)];
}

QString documentColumnTitle(DocumentColumn column) {
  switch (column) {
    case DocumentColumn::Select:
      return {};
    case DocumentColumn::Note:
      return u"Nota"_s;
    case DocumentColumn::Details:
      return u"Ver"_s;
    case DocumentColumn::Issuer:
      return u"Emitente"_s;
    case DocumentColumn::AccessKey:
      return u"Chave"_s;
    case DocumentColumn::Value:
      return u"Valor"_s;
    case DocumentColumn::Sefaz:
      return u"SEFAZ"_s;
    case DocumentColumn::Manifestation:
      return u"Manifestacao"_s;
    case DocumentColumn::FiscalEntry:
      return u"Escrituracao"_s;
    case DocumentColumn::Files:
      return u"Arquivos"_s;
    case DocumentColumn::Manifest:
      return u"Manifestar"_s;
  }
  // Reached by a value outside the enumerators, such as the filler's index cast to a column.
  return {};
}

// Depends on the order of the enum: the comparison takes Sefaz and all columns declared after it
// as centred, the filler included. A new text column placed after Sefaz would be centred as well.
Qt::Alignment documentColumnAlignment(DocumentColumn column) {
  if (column == DocumentColumn::Value) return Qt::AlignRight | Qt::AlignVCenter;
  if (column == DocumentColumn::Details || column >= DocumentColumn::Sefaz)
    return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Starts from the texts for a document not yet written and replaces both when it is. The entry id
// and the update time are each optional and joined only when present.
QString fiscalEntryTooltip(const FiscalDocumentItem& document) {
  QString status = u"Nao lancada"_s;
  QString detail = u"Ainda nao foi confirmada no Trelmo."_s;
  if (document.isFiscalEntryWritten()) {
    status = u"Ja escriturada"_s;
    QStringList parts;
    if (document.trelmoEntryId)
      parts << u"Entrada Trelmo "_s + QString::number(*document.trelmoEntryId);
    if (document.fiscalEntryUpdatedAt) parts << formatDateTimeShort(*document.fiscalEntryUpdatedAt);
    detail = parts.join(u" - "_s);
  }
  // A written document with neither id nor time leaves the detail empty; the text then ends after
  // the status, as "Escrituracao: Ja escriturada."
  if (detail.isEmpty()) return u"Escrituracao: "_s + status + u'.';
  return u"Escrituracao: "_s + status + u". "_s + detail;
}

// The event test comes first, so an event file gets the event badge whatever its kind code says.
KindBadge kindBadge(const FiscalDocumentItem& document) {
  if (document.isEventFile())
    return {u"EV"_s, u"EVT"_s, u"Evento de documento fiscal"_s, Tone::Danger};
  KindBadge badge;
  const QString& code = document.kindCode;
  if (code == u"55") {
    badge = {u"55"_s, u"NF-e"_s, {}, Tone::Success};
  } else if (code == u"65") {
    badge = {u"65"_s, u"NFC-e"_s, {}, Tone::Info};
  } else if (code == u"57") {
    badge = {u"57"_s, u"CT-e"_s, {}, Tone::Warning};
  } else {
    // An unlisted code is shown as it is, and an empty one as "--", which gives the tooltip
    // "Modelo fiscal -- - XML".
    badge = {code.isEmpty() ? u"--"_s : code, u"XML"_s, {}, Tone::Secondary};
  }
  badge.tooltip = u"Modelo fiscal "_s + badge.code + u" - "_s + badge.type;
  return badge;
}

// Lines within a cell are separated by a newline. Columns drawn without text of their own (Select,
// Details, Files, Manifest) and the filler fall to the default and give an empty text.
QString documentCellText(const FiscalDocumentItem& d, DocumentColumn column) {
  switch (column) {
    case DocumentColumn::Note: {
      QString text = d.displayNumber() + u'\n' + d.branchName;
      if (d.issuedAt) text += u'\n' + formatDateTimeShort(*d.issuedAt);
      return text;
    }
    case DocumentColumn::Issuer: {
      // The blank test trims, so an issuer CNPJ made of spaces also gives way to the recipient's.
      const QString cnpj = d.issuerCnpj.trimmed().isEmpty() ? d.recipientCnpj : d.issuerCnpj;
      return d.issuerName.trimmed() + u'\n' + cnpj.trimmed();
    }
    case DocumentColumn::AccessKey:
      return d.accessKey;
    case DocumentColumn::Value:
      return d.valueLabel();
    case DocumentColumn::Sefaz:
      return d.hasXml ? u"XML completo"_s : u"Resumo SEFAZ"_s;
    case DocumentColumn::Manifestation:
      return manifestStatusLabel(d.manifestationStatus);
    case DocumentColumn::FiscalEntry:
      return d.isFiscalEntryWritten() ? u"Ja escriturada"_s : u"Nao lancada"_s;
    default:
      return {};
  }
}

// The version alone decides: the same number leaves the rows untouched even if the list differs,
// so the caller must move it whenever the documents change. m_hasVersion lets the first call
// through when its version is 0, which equals the initial m_version.
void FiscalDocumentRows::setDocuments(const QList<FiscalDocumentItem>& documents, quint64 version) {
  if (m_hasVersion && version == m_version) return;
  beginResetModel();
  m_documents = documents;
  m_version = version;
  m_hasVersion = true;
  endResetModel();
}

// Unchanged marks return early and spare the view a repaint. Otherwise the marks are stored even
// without rows, ready for the documents that come later.
void FiscalDocumentRows::setMarks(const QSet<QString>& selected, const QSet<QString>& manifesting,
                                  std::optional<QString> loadingDetails) {
  if (selected == m_selected && manifesting == m_manifesting && loadingDetails == m_loadingDetails)
    return;
  m_selected = selected;
  m_manifesting = manifesting;
  m_loadingDetails = std::move(loadingDetails);
  // Without rows there is no valid corner index to report. With them the whole grid is announced,
  // filler included, because the marks are read per row and not per column.
  if (!m_documents.isEmpty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int FiscalDocumentRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_documents.size());
}

// One more than the named columns, for the filler. A valid parent gives 0, as the table has no
// child rows.
int FiscalDocumentRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kDocumentColumnCount + 1;
}

// The mark roles ignore the column, so any cell of a row answers for the whole row.
QVariant FiscalDocumentRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_documents.size()) return {};
  const FiscalDocumentItem& d = m_documents[index.row()];
  const QString key = d.selectionKey();
  const auto column = DocumentColumn(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return documentCellText(d, column);
    case Qt::AccessibleTextRole:
      return column == DocumentColumn::Select ? u"Selecionar nota "_s + d.displayNumber()
                                              : documentCellText(d, column);
    case Qt::CheckStateRole:
      if (column != DocumentColumn::Select) return {};
      return m_selected.contains(key) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      return int(documentColumnAlignment(column));
    case SelectedRole:
      return m_selected.contains(key);
    case ManifestingRole:
      return m_manifesting.contains(key);
    case LoadingDetailsRole:
      // With no details request the optional is empty and equals no key, so no row is marked as
      // loading.
      return m_loadingDetails == key;
    case DetailsBusyRole:
      return m_loadingDetails.has_value();
    case StripedRole:
      return index.row() % 2 == 0;
    default:
      return {};
  }
}

// The filler is left out by the section check and so has no title.
QVariant FiscalDocumentRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kDocumentColumnCount) return {};
  const auto column = DocumentColumn(section);
  if (role == Qt::DisplayRole) return documentColumnTitle(column);
  if (role == Qt::TextAlignmentRole) return int(documentColumnAlignment(column));
  if (role == Qt::AccessibleTextRole && column == DocumentColumn::Select)
    return u"Selecionar todas as notas da pagina"_s;
  return {};
}

Qt::ItemFlags FiscalDocumentRows::flags(const QModelIndex& index) const {
  // The filling column shows nothing: neither selected nor reached by the keys.
  if (!index.isValid() || index.column() >= kDocumentColumnCount) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == int(DocumentColumn::Select)) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

// The flags check limits this to a valid index in the Select column. True means that the request
// was sent, not that the tick changed: the model stores nothing here. Anything but Qt::Checked
// asks for the tick to be removed.
bool FiscalDocumentRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  emit tickRequested(document(index.row()).selectionKey(), value.toInt() == Qt::Checked);
  return true;
}
