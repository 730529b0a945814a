#pragma once

#include <QDate>
#include <QObject>

class QCalendarWidget;
class QLabel;

// A first and a last day picked on one calendar: the first click starts a range, the second
// ends it (the earlier day first), a third starts again. The days between are marked.
class DateRangeSelection final : public QObject {
  Q_OBJECT
 public:
  DateRangeSelection(QCalendarWidget* calendar, QLabel* summary, QObject* parent);
  void setRange(QDate start, QDate end);
  void pick(QDate day);
  bool complete() const { return m_start.isValid() && m_end.isValid(); }
  QDate start() const { return m_start; }
  QDate end() const { return m_end; }

 signals:
  void changed();

 private:
  void mark();

  QCalendarWidget* m_calendar;
  QLabel* m_summary;
  QDate m_start, m_end, m_marked1, m_marked2;
};
