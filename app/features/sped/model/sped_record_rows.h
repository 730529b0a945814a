#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include "app/features/sped/model/sped_replies.h"

class TextModel;

// One field cell as the records preview hands it: its text model and whether its save or
// restore runs.
struct SpedGridCell {
  QPointer<TextModel> text;
  bool busy = false;
};

// One record group: its records in order and, per record, one cell per field in its order.
struct SpedGridRows {
  QList<SpedRecord> records;
  QList<QList<SpedGridCell>> cells;
};

// A record group as a table: the label column "Registro", one column per field of the first
// record (a row lays out its own fields in their order under them), and the actions column
// "Acoes". A field cell's text is its text model's, read when drawn; an edit writes the text
// model and nothing else, the save being the owner's. The same records again change only the
// cells' data, so an editor open elsewhere and the scroll position stay; others reset the table.
class SpedRecordRows final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SpedRecordRows)
 public:
  enum Role {
    DisplayKeyRole = Qt::UserRole + 1,  // the label cell's "Doc ... / Item ...", empty without
    OverriddenRole,
    BusyRole,
    OriginalValueRole,
    HasOverridesRole,  // the actions cell: the record has at least one overridden field
    FieldNameRole,
  };
  static constexpr int kLabelColumn = 0;

  explicit SpedRecordRows(QObject* parent = nullptr);

  void setRows(SpedGridRows rows);
  const SpedRecord& record(int row) const { return m_rows.records.at(row); }
  // The field of `index`'s row under its column; none past the row's own fields.
  const SpedRecordField* field(const QModelIndex& index) const;
  bool isFieldColumn(int column) const { return column > 0 && column <= fieldColumns(); }
  int actionsColumn() const { return fieldColumns() + 1; }
  int fieldColumns() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  const SpedGridCell* cell(const QModelIndex& index) const;
  bool sameLayout(const SpedGridRows& rows) const;

  SpedGridRows m_rows;
};
