#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QAbstractItemView;

// Which row of a view the pointer is over, and which enabled control painted in the cell there
// it stands on, so a list can light the whole row rather than the one cell Qt marks, and the
// control under the pointer; only the rows it leaves and enters are repainted.
class RowHover final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(RowHover)
 public:
  // Follows the pointer over `view`'s viewport for as long as the view lives.
  static void follow(QAbstractItemView& view);
  // The row under the pointer, -1 when none or when the view follows no hover.
  static int rowOf(const QAbstractItemView& view);
  // The hover `view` follows, if any; a delegate keeps it rather than looking for it per cell.
  static const RowHover* of(const QAbstractItemView& view);
  int row() const { return m_row; }
  // The enabled control under the pointer (its place among the cell's controls), -1 when none.
  int control() const { return m_control; }
  // Where the pointer stands on the viewport, while it is over a row.
  std::optional<QPoint> point() const { return m_point; }

 signals:
  // The pointer went onto another row, or onto or off a control.
  void moved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit RowHover(QAbstractItemView& view);
  void moveTo(std::optional<QPoint> point);
  void repaintRow(int row);

  QAbstractItemView& m_view;
  // The view as an object, asked whether it still is a view: its viewport still sends events
  // (a last Leave) while the view is being taken apart.
  const QObject* m_viewObject;
  int m_row = -1;
  int m_control = -1;
  std::optional<QPoint> m_point;
};
