/*
 * Presents one record group as a Qt table and takes edits into the cells' text models. setRows()
 * swaps in new data, and the first record alone fixes the columns that all rows share. Reads and
 * edits go through field() and cell(), which turn a column into a position in the row's own lists
 * and give null where the row has nothing there. flags() decides what may be edited, and setData()
 * relies on it.
 */
#include "app/features/sped/model/sped_record_rows.h"

#include "app/helpers/text_model.h"

using namespace Qt::StringLiterals;

SpedRecordRows::SpedRecordRows(QObject* parent) : QAbstractTableModel(parent) {}

int SpedRecordRows::fieldColumns() const {
  return m_rows.records.isEmpty() ? 0 : int(m_rows.records.first().fields.size());
}

// Compares only what shapes the table: record identities and the names and labels of fields, in
// order. Values, override marks and busy states may differ, as dataChanged is enough to redraw
// them.
bool SpedRecordRows::sameLayout(const SpedGridRows& rows) const {
  if (rows.records.size() != m_rows.records.size()) return false;
  for (qsizetype i = 0; i < rows.records.size(); ++i) {
    const SpedRecord& a = rows.records[i];
    const SpedRecord& b = m_rows.records[i];
    if (a.identityKey() != b.identityKey() || a.fields.size() != b.fields.size()) return false;
    for (qsizetype f = 0; f < a.fields.size(); ++f)
      if (a.fields[f].name != b.fields[f].name || a.fields[f].label != b.fields[f].label)
        return false;
  }
  return true;
}

void SpedRecordRows::setRows(SpedGridRows rows) {
  if (sameLayout(rows)) {
    m_rows = std::move(rows);
    // An empty table has no valid corner indexes to announce, so the signal is skipped.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return;
  }
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

// Column 0 is the label, so column 1 is field 0. If the first record has 3 fields, columns 1 to 3
// are fields and 4 holds the actions; a row with only 2 fields gives null in column 3. The pointer
// lasts until the next setRows().
const SpedRecordField* SpedRecordRows::field(const QModelIndex& index) const {
  if (!index.isValid() || !isFieldColumn(index.column())) return nullptr;
  const SpedRecord& owner = record(index.row());
  const int at = index.column() - 1;
  return at < owner.fields.size() ? &owner.fields[at] : nullptr;
}

const SpedGridCell* SpedRecordRows::cell(const QModelIndex& index) const {
  // The cell lists may be shorter than the records or their fields; a missing cell reads as null
  // and callers fall back on the record.
  if (!field(index) || index.row() >= m_rows.cells.size()) return nullptr;
  const QList<SpedGridCell>& cells = m_rows.cells.at(index.row());
  const int at = index.column() - 1;
  return at < cells.size() ? &cells.at(at) : nullptr;
}

int SpedRecordRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.records.size());
}

int SpedRecordRows::columnCount(const QModelIndex& parent) const {
  // The two extra columns are the label and the actions; without records there are none at all.
  return parent.isValid() || m_rows.records.isEmpty() ? 0 : fieldColumns() + 2;
}

QVariant SpedRecordRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const SpedRecord& owner = record(index.row());
  if (index.column() == kLabelColumn) {
    if (role == Qt::DisplayRole) return owner.code;
    if (role == DisplayKeyRole || role == Qt::AccessibleDescriptionRole)
      return owner.displayKey().value_or(QString());
    return {};
  }
  if (index.column() == actionsColumn()) {
    if (role == HasOverridesRole) {
      for (const SpedRecordField& f : owner.fields)
        if (f.isOverridden) return true;
      return false;
    }
    return {};
  }
  const SpedRecordField* shown = field(index);
  if (!shown) return {};
  const SpedGridCell* own = cell(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The text model wins because it may hold an unsaved edit; the loaded value stands in when
      // there is no cell or its text model has been deleted.
      return own && own->text ? own->text->text() : shown->value;
    case OverriddenRole:
      return shown->isOverridden;
    case BusyRole:
      return own && own->busy;
    case OriginalValueRole:
      return shown->originalValue;
    case FieldNameRole:
      return shown->name;
    case Qt::AccessibleTextRole:
      return shown->label;
    default:
      return {};
  }
}

QVariant SpedRecordRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || m_rows.records.isEmpty())
    return {};
  if (section == kLabelColumn) return u"Registro"_s;
  if (section == actionsColumn()) return u"Acoes"_s;
  if (!isFieldColumn(section)) return {};
  return m_rows.records.first().fields.at(section - 1).label;
}

Qt::ItemFlags SpedRecordRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const SpedRecordField* shown = field(index);
  // Must come before the null test: the label and actions cells have no field either, yet they
  // stay enabled.
  if (!isFieldColumn(index.column())) return Qt::ItemIsEnabled;
  if (!shown) return Qt::NoItemFlags;
  const SpedGridCell* own = cell(index);
  // Every field is reached and read; an editable one takes an edit unless its save runs.
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (shown->editable && !(own && own->busy)) flags |= Qt::ItemIsEditable;
  return flags;
}

bool SpedRecordRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const SpedGridCell* own = cell(index);
  // Without a live text model there is nowhere to keep the edit, so it is refused.
  if (!own || !own->text) return false;
  const QString text = value.toString();
  if (text != own->text->text()) own->text->edit(text, int(text.size()));
  emit dataChanged(index, index);
  return true;
}
