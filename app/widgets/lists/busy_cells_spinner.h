#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <functional>

class QAbstractItemView;

// The turn of the progress arcs a list paints in its busy cells, as every spinner of the app
// turns: while some cell is busy a frame timer repaints only the busy cells (`busyRegion`, on the
// viewport), and `phase` says where the arc stands. Still (phase 0, no frames) while the theme
// keeps spinners still, as pictures do.
class BusyCellsSpinner final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BusyCellsSpinner)
 public:
  BusyCellsSpinner(QAbstractItemView& view, std::function<QRegion()> busyRegion);

  // Turns while `busy`; a spinner already turning goes on from where it stands.
  void setBusy(bool busy);
  // 0 to 1 along one turn.
  qreal phase() const;

 private:
  bool turns() const;

  QAbstractItemView& m_view;
  std::function<QRegion()> m_busyRegion;
  QTimer m_frame;
  QElapsedTimer m_clock;
};
