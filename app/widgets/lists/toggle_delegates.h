#pragma once

#include "app/widgets/lists/list_delegate.h"

// A cell holding one on-off control over the model's CheckStateRole: ticked or on when Checked,
// usable only when the index is ItemIsUserCheckable. A click on the control, or Space on the
// current row (see ListKeys), sets the opposite state through setData; the model decides.
class ToggleDelegate : public ListDelegate {
  Q_OBJECT
 public:
  // Where the control stands in its cell: after `inset` from the cell's left, or centred.
  struct Placement {
    bool centred = false;
    int inset = 0;
  };
  ToggleDelegate(RowLookOf rowLook, QAbstractItemView* view, Placement placement);

  // Flips the control of `index` when it is usable; what a click and Space do.
  static void toggle(QAbstractItemModel& model, const QModelIndex& index);
  // Where the control stands in a cell at `cell`.
  QRect controlIn(const QRect& cell) const;

 protected:
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;
  // The control, named by the cell's AccessibleTextRole (else its ToolTipRole); a press a little
  // outside it still lands on it.
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
  virtual QRect controlRect(const QStyleOptionViewItem& option) const = 0;
  Placement placement() const { return m_placement; }

 private:
  Placement m_placement;
};

// A tick box.
class CheckDelegate final : public ToggleDelegate {
  Q_OBJECT
 public:
  using ToggleDelegate::ToggleDelegate;

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QRect controlRect(const QStyleOptionViewItem& option) const override;
};

// The design system's switch, without title.
class SwitchDelegate final : public ToggleDelegate {
  Q_OBJECT
 public:
  using ToggleDelegate::ToggleDelegate;

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QRect controlRect(const QStyleOptionViewItem& option) const override;
};
