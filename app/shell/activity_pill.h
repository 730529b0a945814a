#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>

// The five activity values of the central state, as the top bar shows them.
struct ActivityValues {
  std::chrono::milliseconds returnCheckRemaining{0};
  QString title;
  QString message;
  std::chrono::milliseconds elapsed{0};
  bool running = false;
  bool waiting = false;  // the activity waits for the queue lock

  bool operator==(const ActivityValues&) const = default;
};

// The countdown to the next Brivex return check, or the current activity.
class BrivexCountdownPill final : public QWidget {
  Q_OBJECT
 public:
  explicit BrivexCountdownPill(QWidget* parent = nullptr);
  void setValues(const ActivityValues& values);

  bool showsActivity() const;
  QString mainLine() const;
  QString secondLine() const;
  bool spinning() const { return showsActivity() && m_values.running; }
  // The icon before the lines when no spinner turns there.
  QStringView leadIcon() const;
  // The height the bar leaves the pill: a message too long for one line takes a second one when
  // that room holds it, else it is cut and read whole in the tool tip.
  void setRoom(int height);
  int messageLines() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool dense() const;
  int twoLineHeight() const;
  ActivityValues m_values;
  int m_room = 0;
  QTimer m_spin;
  qreal m_phase = 0;
};
