/*
 * Paints a rounded pill with two lines of text, showing either a countdown or an activity.
 * setValues stores the values, and the texts, the icon, the size and the painting are derived from
 * them when asked, with a title that is not blank selecting the activity. A timer moves the
 * spinner's phase while an activity runs and the theme lets spinners turn. sizeHint and paintEvent
 * both ask messageLines for the number of message lines, so the space requested and the drawing
 * follow one rule.
 */
#include "app/shell/activity_pill.h"

#include <QPainter>

#include "app/shell/shell_paint.h"
#include "app/state/activity/activity_texts.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

BrivexCountdownPill::BrivexCountdownPill(QWidget* parent) : QWidget(parent) {
  setObjectName(u"BrivexCountdownPill"_s);
  m_spin.setInterval(16);
  // Each tick adds 0.012 of a turn and wraps at 1, so a full turn takes about 84 ticks of 16 ms,
  // or 1.3 seconds.
  connect(&m_spin, &QTimer::timeout, this, [this] {
    m_phase = std::fmod(m_phase + 0.012, 1.0);
    update();
  });
  // Read as its two lines: the countdown or the activity, then what it is about.
  delmora::setAccessibleLook(this, delmora::AccessibleLook::text([this] { return mainLine(); }));
  // Sets the tool tip and the description for the countdown, so they are filled in before the
  // first real values arrive.
  setValues({});
}

void BrivexCountdownPill::setValues(const ActivityValues& values) {
  // Must be worked out before m_values is replaced, because showsActivity() still answers for the
  // old title here. The same holds for newActivity below.
  const bool resized = showsActivity() != !values.title.trimmed().isEmpty();
  // A new activity is told; the countdown's seconds are read when asked, not at every tick.
  const bool newActivity = values.title != m_values.title;
  m_values = values;
  setToolTip(plainToolTip(showsActivity() ? secondLine() : u"Proxima verificacao na Brivex"_s));
  setAccessibleDescription(secondLine());
  if (newActivity) delmora::announceNameChange(this);
  const bool turns = spinning() && delmora::Theme::of(this).motion.spinnerTurns;
  // Starting a running QTimer restarts its interval, so the timer is touched only when its state
  // has to change.
  if (turns != m_spin.isActive()) turns ? m_spin.start() : m_spin.stop();
  if (resized) updateGeometry();
  update();
}

bool BrivexCountdownPill::showsActivity() const {
  return !m_values.title.trimmed().isEmpty();
}

QString BrivexCountdownPill::mainLine() const {
  if (!showsActivity()) return activity_texts::formatCountdown(m_values.returnCheckRemaining);
  QString line = m_values.title.trimmed();
  // In its first second an activity shows its title alone, without an elapsed time.
  if (m_values.elapsed >= std::chrono::seconds(1))
    line += u" - "_s + activity_texts::formatActivityElapsed(m_values.elapsed);
  return line;
}

QString BrivexCountdownPill::secondLine() const {
  if (!showsActivity()) return u"Brivex"_s;
  const QString message = m_values.message.trimmed();
  return message.isEmpty() ? u"Em andamento"_s : message;
}

// A finished activity shows a check, a wait for the queue lock an hourglass, the countdown a
// timer.
QStringView BrivexCountdownPill::leadIcon() const {
  if (!showsActivity()) return u"timer_outlined";
  return m_values.waiting ? u"hourglass_top" : u"task_alt_outlined";
}

bool BrivexCountdownPill::dense() const {
  return shell_paint::isDense(this);
}

namespace {

// What the pill keeps beside its text: margins, the leading mark and its gap.
int pillChrome(bool dense) {
  // Left margin, mark, gap and right margin: 43 when dense, else 46. paintEvent lays out with the
  // same margins and gap, so a change belongs in both.
  return 10 + (dense ? 15 : 18) + 8 + 10;
}

int pillMaxWidth(bool dense) {
  return dense ? 380 : 520;
}

}  // namespace

// The room decides whether a second message line fits, so a new height can change the size hint.
void BrivexCountdownPill::setRoom(int height) {
  if (height == m_room) return;
  m_room = height;
  updateGeometry();
  update();
}

int BrivexCountdownPill::twoLineHeight() const {
  const auto& text = delmora::Theme::of(this).text;
  // One main line, two message lines as tall as the small label's size, and 2 pixels to spare,
  // rounded up so that nothing is cut by a fraction.
  return int(
      std::ceil(QFontMetricsF(text.labelLarge.font(900)).height() + 2 * text.labelSmall.size + 2));
}

int BrivexCountdownPill::messageLines() const {
  if (!showsActivity() || m_room < twoLineHeight()) return 1;
  const QFont second = delmora::Theme::of(this).text.labelSmall.font();
  // Measured against the widest the pill may become, not its present width, so the answer does not
  // depend on the layout it influences. Normal density leaves 520 - 46 = 474 pixels; a message of
  // exactly that width stays on one line.
  const int room = pillMaxWidth(dense()) - pillChrome(dense());
  return QFontMetrics(second).horizontalAdvance(secondLine()) > room ? 2 : 1;
}

QSize BrivexCountdownPill::sizeHint() const {
  const int height = messageLines() == 2 ? twoLineHeight() : (dense() ? 30 : 38);
  // The countdown has a fixed width, so the bar does not shift as its digits change.
  if (!showsActivity()) return {dense() ? 104 : 134, height};
  const auto& text = delmora::Theme::of(this).text;
  const int textWidth =
      std::max(QFontMetrics(text.labelLarge.font(900)).horizontalAdvance(mainLine()),
               QFontMetrics(text.labelSmall.font()).horizontalAdvance(secondLine()));
  // A text 200 wide at normal density wants 200 + 46 + 4 = 250 and is raised to the minimum of
  // 300; one of 600 is held at 520 and elided.
  const int wanted = textWidth + pillChrome(dense()) + 4;
  return {std::clamp(wanted, dense() ? 220 : 300, pillMaxWidth(dense())), height};
}

bool BrivexCountdownPill::event(QEvent* event) {
  // The hint is measured with the theme's fonts, so another theme can need another size.
  if (event->type() == delmora::ThemeScope::changeEventType()) updateGeometry();
  return QWidget::event(event);
}

void BrivexCountdownPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  // Half a pixel inwards puts the one pixel outline on pixel centres, where it is drawn sharp and
  // not cut at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool activity = showsActivity();
  painter.setPen(QPen(activity ? withOpacity(p.brand, 0.34) : p.border, 1));
  painter.setBrush(activity ? withOpacity(p.brand, 0.14) : withOpacity(p.surface, 0.72));
  painter.drawRoundedRect(box, 8, 8);

  const int lead = dense() ? (spinning() ? 14 : 15) : (spinning() ? 16 : 18);
  const QRectF leadBox(10, (height() - lead) / 2.0, lead, lead);
  if (spinning())
    delmora::paintSpinner(painter, leadBox, p.brand, 2, m_phase);
  else
    painter.drawPixmap(leadBox.topLeft(),
                       delmora::Icons::pixmap(leadIcon(), lead, p.brand, devicePixelRatioF()));
  const qreal left = leadBox.right() + 8;
  const QRectF lines(left, 0, width() - left - 10, height());
  const QFont main = text.labelLarge.font(900);
  const QFont second = text.labelSmall.font();
  const qreal mainHeight = QFontMetricsF(main).height();
  const qreal lineHeight = text.labelSmall.size;
  const int messageLines = this->messageLines();
  // Centres the main line and its message lines as one block, so the main line moves up when the
  // message takes two.
  const qreal top = (height() - mainHeight - messageLines * lineHeight) / 2;
  shell_paint::elidedText(painter, QRectF(left, top, lines.width(), mainHeight), mainLine(), main,
                          p.headerText);
  shell_paint::wrappedText(painter,
                           QRectF(left, top + mainHeight, lines.width(), messageLines * lineHeight),
                           secondLine(), second, p.textMuted, messageLines,
                           messageLines == 2 ? lineHeight : lineHeight + 2);
}
