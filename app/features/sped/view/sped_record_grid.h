#pragma once

#include <QWidget>
#include <functional>

#include "app/features/sped/model/sped_record_rows.h"

class BusyCellsSpinner;
class ClampedText;
class QAbstractItemDelegate;
class QScrollBar;
class QTableView;
class StatusChip;
class ThemedLabel;

// What a record group's cells do; the grid forwards each to the records preview.
struct SpedRecordGridActions {
  std::function<void(const SpedRecord& record, const QString& field, const QString& text)> save;
  std::function<void(const SpedRecord& record, const QString& field)> rollbackField;
  std::function<void(const SpedRecord& record)> rollbackRecord;
  // The group's horizontal offset, to be kept across reloads.
  std::function<void(int offset)> scrolled;
};

// One record group: the first record's code and name over its purpose, the group's count, and
// the records as a table on the app's list layer whose field cells are edited in place. The
// table is as wide as its columns (the label's 150, the fields' own widths, the actions' 44) or
// as the room it gets, and scrolls sideways under a bar always shown.
class SpedRecordGrid final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLabelWidth = 150, kActionsWidth = 44;
  static constexpr int kRowHeight = 44, kHeaderHeight = 34;

  explicit SpedRecordGrid(SpedRecordGridActions actions, QWidget* parent = nullptr);

  // Draws the group; the same records again keep the table, its editor and its offset.
  void render(SpedGridRows rows);
  // The offset the group had, once the table has its width.
  void restoreOffset(int offset);

  const SpedRecordRows& rows() const { return *m_rows; }
  QTableView& view() const { return *m_view; }
  QScrollBar& horizontalBar() const;
  QString title() const;
  QString countText() const;
  // The width the columns need: their sum, before any filling of the room.
  int columnsWidth() const;
  QRect cellRect(int row, int column) const;
  // The field cell's restore button and the record's, in the viewport.
  QRect fieldRestoreRect(int row, int column) const;
  QRect recordRestoreRect(int row) const;

 private:
  void applyColumns();

  SpedRecordGridActions m_actions;
  SpedRecordRows* m_rows;
  QTableView* m_view;
  QAbstractItemDelegate* m_actionsDelegate;
  int m_actionsColumn = -1;
  ThemedLabel* m_title;
  ClampedText* m_purpose;
  StatusChip* m_count;
  // Turns the rings of the fields being saved while there are any.
  BusyCellsSpinner* m_spinner;
  int m_pendingOffset = -1;
};
