#pragma once

#include <QObject>

class QAbstractItemView;

// Which row of a view the pointer is over, so a list can light the whole row rather than the
// one cell Qt marks; only the rows it leaves and enters are repainted.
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit RowHover(QAbstractItemView& view);
  void moveTo(int row);
  void repaintRow(int row);

  QAbstractItemView& m_view;
  int m_row = -1;
};
