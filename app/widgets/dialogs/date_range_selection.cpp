/*
 * Turns single clicks on a calendar into an ordered range and shows it as shaded days and a
 * summary line. A click and a range set from code both go through setRange, which stores the days
 * and calls mark to repaint and emit changed.
 */
#include "app/widgets/dialogs/date_range_selection.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>

#include "app/helpers/date_text.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

DateRangeSelection::DateRangeSelection(QCalendarWidget* calendar, QLabel* summary, QObject* parent)
    : QObject(parent), m_calendar(calendar), m_summary(summary) {
  connect(calendar, &QCalendarWidget::clicked, this, &DateRangeSelection::pick);
}

void DateRangeSelection::setRange(QDate start, QDate end) {
  // Clicking the 10th and then the 5th gives the 5th to the 10th. A null end is left alone: it
  // means the range is still open.
  if (start.isValid() && end.isValid() && end < start) std::swap(start, end);
  m_start = start;
  m_end = end;
  if (start.isValid()) m_calendar->setSelectedDate(start);
  mark();
}

void DateRangeSelection::pick(QDate day) {
  if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate()) return;
  // A complete range, or none, makes this click a new start; otherwise it closes the open one.
  if (!m_start.isValid() || complete())
    setRange(day, QDate());
  else
    setRange(m_start, day);
}

void DateRangeSelection::mark() {
  // The old marks go first, or days outside the new range would stay shaded. The validity check
  // also keeps the loop finite: a null date plus a day is still null.
  if (m_marked1.isValid())
    for (QDate d = m_marked1; d <= m_marked2; d = d.addDays(1))
      m_calendar->setDateTextFormat(d, QTextCharFormat());
  m_marked1 = m_start;
  // An open range shades its start day alone.
  m_marked2 = m_end.isValid() ? m_end : m_start;
  if (m_marked1.isValid()) {
    QTextCharFormat inRange;
    const QColor brand = paletteAt(m_calendar).brand;
    inRange.setBackground(delmora::withOpacity(brand, 0.22));
    for (QDate d = m_marked1; d <= m_marked2; d = d.addDays(1))
      m_calendar->setDateTextFormat(d, inRange);
  }
  // The days as the app writes every date, whatever the locale: a Brazilian operator reads
  // 12/1/26 as the 12th of January.
  const auto text = [](const QDate& d) { return d.isValid() ? dateLabel(d) : u"–"_s; };
  // The toolkit's own words, in the English locale the app runs in.
  m_summary->setText(u"Start date "_s + text(m_start) + u"  ·  End date "_s + text(m_end));
  emit changed();
}
