#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/features/pricing/model/price_return_rows.h"
#include "app/widgets/lists/list_delegate.h"

// How the pricing grid paints its rows: 42 high under a dividing line, odd rows shaded, and the
// cells that are more than text.

RowLook pricingRowLook(const QModelIndex& index, const RowState& state, const QWidget* context);

// A text cell: the emphasised columns (product, released price, difference) in the text colour
// and the heaviest weight, the others in the secondary colour and bold; the difference in the
// warning colour when the price went up, the success colour when it went down, muted when equal.
TextLook pricingCellLook(const QModelIndex& index, const QWidget* context);

// The status: a small dot in the status colour with a soft glow, centred.
class PricingStatusDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  explicit PricingStatusDelegate(QAbstractItemView* view);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
};

// The approval: for a price awaiting review a small filled button, 108 by 28, with a
// check-circle icon and "Aprovar", named as its tooltip says; while its approval runs a turning
// ring and "...", and it takes no press. `spinPhase` (0..1) turns the ring.
class PricingActionDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  PricingActionDelegate(QAbstractItemView* view, std::function<void(const QModelIndex&)> approve,
                        std::function<qreal()> spinPhase);
  static QRect buttonRect(const QRect& cell);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;

 private:
  std::function<void(const QModelIndex&)> m_approve;
  std::function<qreal()> m_spinPhase;
};
