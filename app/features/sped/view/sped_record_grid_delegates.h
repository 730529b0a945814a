#pragma once

#include <QLineEdit>
#include <functional>

#include "app/widgets/lists/list_delegate.h"

// How the record grid paints its cells: a thin line in the border colour at 78 % along every
// cell's right and bottom edges, small text in the text colour, and the field cells' marks.

RowLook spedGridRowLook(const QModelIndex& index, const RowState& state, const QWidget* context);

// The label cell: the record's code in bold, then its document and item key in the secondary
// colour, cut with an ellipsis.
class SpedRecordLabelDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  explicit SpedRecordLabelDelegate(QAbstractItemView* view);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;
};

// The field cell's editor: one line without a frame, underlined in the focus colour.
class SpedCellEditor final : public QLineEdit {
  Q_OBJECT
 public:
  explicit SpedCellEditor(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A field cell: its text (bold on an amber tint when overridden, muted when it cannot be
// edited), and in a 28 by 28 box at its right a turning ring while busy, else the amber restore
// button of an overridden field. Editing opens a `SpedCellEditor` over the text; Enter submits
// the text typed, and leaving the cell otherwise keeps it in the cell's text model only.
class SpedFieldCellDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  SpedFieldCellDelegate(QAbstractItemView* view,
                        std::function<void(const QModelIndex&, QString)> submit,
                        std::function<void(const QModelIndex&)> restore,
                        std::function<qreal()> spinPhase);
  // The trailing box of a cell at `cell`.
  static QRect trailingRect(const QRect& cell);
  static bool showsTrailing(const QModelIndex& index);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  std::function<void(const QModelIndex&, QString)> m_submit;
  std::function<void(const QModelIndex&)> m_restore;
  std::function<qreal()> m_spinPhase;
};

// The actions cell: the amber button restoring every overridden field of the record, when it
// has any.
class SpedRecordActionsDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  SpedRecordActionsDelegate(QAbstractItemView* view,
                            std::function<void(const QModelIndex&)> restore);
  static QRect buttonRect(const QRect& cell);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;

 private:
  std::function<void(const QModelIndex&)> m_restore;
};
