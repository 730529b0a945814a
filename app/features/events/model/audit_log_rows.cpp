/*
 * Turns audit entries into display texts and serves them as a flat list model. setEntries replaces
 * the entries and empties the text cache; views then ask through data, which gets a row's texts
 * from texts(), where they are built on first use and kept until the next setEntries.
 */
#include "app/features/events/model/audit_log_rows.h"

#include <QStringList>

#include "app/features/common/brivex_return_detail.h"
#include "app/helpers/date_text.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

AuditRowTexts auditRowTexts(const AuditLogEntry& entry) {
  AuditRowTexts texts;
  texts.title = auditActionLabel(entry);
  texts.time = formatDateTimeShort(entry.occurredAt);
  // A branch without a name is shown by its id.
  const QString branch = entry.branchName.isEmpty() ? entry.branchId : entry.branchName;
  texts.branch = branch + u" - CNPJ "_s + formatCnpj(entry.branchCnpj);
  texts.product = entry.productCode + u" - "_s + entry.productDescription;
  // The three values go in with one arg call, so a "%1" inside a product's code is not taken for a
  // placeholder.
  texts.codes = u"EAN %1 - NCM %2 - Barras %3"_s.arg(entry.ean, entry.ncm, entry.barcode);
  texts.before = auditValueText(u"Antes"_s, entry.oldValue);
  texts.after = auditValueText(u"Depois"_s, entry.newValue);
  if (!entry.details.isEmpty()) texts.details = friendlyBrivexReturnDetails(entry.details);
  return texts;
}

void AuditLogRows::setEntries(QList<AuditLogEntry> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  // One empty slot per entry keeps both lists the same length, which texts() relies on when it
  // indexes them with the same row.
  m_texts = QList<std::optional<AuditRowTexts>>(m_entries.size());
  endResetModel();
}

// The row must be in range, as nothing is checked here. The reference lasts until the next
// setEntries.
const AuditRowTexts& AuditLogRows::texts(int row) const {
  std::optional<AuditRowTexts>& known = m_texts[row];
  if (!known) known = auditRowTexts(m_entries[row]);
  return *known;
}

int AuditLogRows::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent reports none.
  return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant AuditLogRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_entries.size()) return {};
  const AuditRowTexts& t = texts(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString(t.title + u'\n' + t.time);
    case Qt::AccessibleDescriptionRole: {
      QStringList lines{t.branch, t.product, t.codes, t.before, t.after};
      if (t.details) lines << *t.details;
      return lines.join(u'\n');
    }
    case TitleRole:
      return t.title;
    case TimeRole:
      return t.time;
    case BranchRole:
      return t.branch;
    case ProductRole:
      return t.product;
    case CodesRole:
      return t.codes;
    case BeforeRole:
      return t.before;
    case AfterRole:
      return t.after;
    case DetailsRole:
      // Missing details give an invalid QVariant, which a view can tell from an empty text.
      return t.details ? QVariant(*t.details) : QVariant();
    default:
      return {};
  }
}
