/*
 * Drives the arcs by time: a timer asks for repaints, while a separate clock gives the angle, so
 * late frames don't slow the turn.
 */
#include "app/widgets/lists/busy_cells_spinner.h"

#include <QAbstractItemView>
#include <chrono>

#include "gallery/src/theme/theme.h"

namespace {

// The frame and turn of the app's spinners.
constexpr std::chrono::milliseconds kFrame{40}, kTurn{1000};

}  // namespace

BusyCellsSpinner::BusyCellsSpinner(QAbstractItemView& view, std::function<QRegion()> busyRegion)
    : QObject(&view), m_view(view), m_busyRegion(std::move(busyRegion)) {
  m_frame.setInterval(kFrame);
  connect(&m_frame, &QTimer::timeout, this, [this] { m_view.viewport()->update(m_busyRegion()); });
}

bool BusyCellsSpinner::turns() const {
  return delmora::Theme::of(&m_view).motion.spinnerTurns;
}

void BusyCellsSpinner::setBusy(bool busy) {
  if (!busy || !turns()) {
    m_frame.stop();
    return;
  }
  // Restarting the clock here would make a turning arc jump back to 0.
  if (m_frame.isActive()) return;
  m_clock.start();
  m_frame.start();
}

qreal BusyCellsSpinner::phase() const {
  if (!m_frame.isActive()) return 0;
  // 1250 ms leaves 250 of 1000, so the phase is 0.25.
  return qreal(m_clock.elapsed() % kTurn.count()) / kTurn.count();
}
