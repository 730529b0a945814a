/*
 * Draws and runs the small widgets of the shell: a countdown or activity pill, a version pill,
 * navigation buttons, a branch tile, a theme-mode button and a signature line. Each keeps the
 * values it was given, derives its text and size from them and from the theme around it, and
 * paints itself by hand. Clicks and activation keys end in a callback or a menu, and the caller
 * answers by setting new state. Sizes worked out in the size hints repeat the offsets used in
 * painting, so the two have to change together.
 */
#include "app/shell/shell_parts.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/build_config.h"
#include "app/features/common/branch_texts.h"
#include "app/features/common/view/branch_company_text.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/date_text.h"
#include "app/shell/shell_paint.h"
#include "app/state/activity/activity_texts.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// The menu's entry of the current mode is checked and bold.
void markCurrent(QAction* action, ThemeMode current) {
  // The action carries its mode as an int, put there by rebuildMenu, so the comparison needs no
  // lookup by label or position.
  const bool isCurrent = action->data().toInt() == int(current);
  action->setChecked(isCurrent);
  QFont font = action->font();
  font.setBold(isCurrent);
  action->setFont(font);
}

}  // namespace

// ---- countdown pill

BrivexCountdownPill::BrivexCountdownPill(QWidget* parent) : QWidget(parent) {
  setObjectName(u"BrivexCountdownPill"_s);
  // A tick every 16 ms moves the phase by 0.012, so a full turn takes about 84 ticks, or 1.3
  // seconds. The fmod keeps the phase below 1.
  m_spin.setInterval(16);
  connect(&m_spin, &QTimer::timeout, this, [this] {
    m_phase = std::fmod(m_phase + 0.012, 1.0);
    update();
  });
  // Default values have no title, so the pill starts as a countdown with its tool tip already set.
  setValues({});
}

void BrivexCountdownPill::setValues(const ActivityValues& values) {
  // This has to run before m_values is replaced: showsActivity() still answers for the old values
  // here, and the comparison finds a switch between countdown and activity. A title of blanks
  // alone counts as no activity.
  const bool resized = showsActivity() != !values.title.trimmed().isEmpty();
  m_values = values;
  setToolTip(plainToolTip(showsActivity() ? secondLine() : u"Proxima verificacao na Brivex"_s));
  // When the theme's motion setting is off, the timer stays stopped and paintEvent draws the
  // spinner standing still at its last phase.
  const bool turns = spinning() && delmora::Theme::of(this).motion.spinnerTurns;
  // The timer is touched only when its state has to change. Calling start() on a running QTimer
  // restarts its interval, so frequent value updates would otherwise hold back the ticks.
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
  // The elapsed time joins the title from one full second on: at 999 ms the line is the title
  // alone.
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
  // While an activity runs, paintEvent draws the spinner and does not ask for this icon, so the
  // hourglass shows there only for a waiting activity that is not marked as running.
  return m_values.waiting ? u"hourglass_top" : u"task_alt_outlined";
}

bool BrivexCountdownPill::dense() const {
  return shell_paint::isDense(this);
}

namespace {

// What the pill keeps beside its text: margins, the leading mark and its gap.
int pillChrome(bool dense) {
  // The sum is 43 px when dense and 46 px otherwise, and it mirrors the offsets in paintEvent. It
  // counts the icon's size; the spinner is 1 or 2 px smaller, so the text never gets less room
  // than assumed here.
  return 10 + (dense ? 15 : 18) + 8 + 10;
}

int pillMaxWidth(bool dense) {
  return dense ? 380 : 520;
}

}  // namespace

void BrivexCountdownPill::setRoom(int height) {
  // An unchanged height returns early, so repeated calls do not invalidate the parent's layout
  // again.
  if (height == m_room) return;
  m_room = height;
  updateGeometry();
  update();
}

int BrivexCountdownPill::twoLineHeight() const {
  const auto& text = delmora::Theme::of(this).text;
  // The main line counts with its full font height, the two message lines with only their type
  // size, and 2 px are added. With a main line of 17 px and a type size of 11 that makes 17 + 22 +
  // 2 = 41. Rounding up keeps a fraction from being lost.
  return int(
      std::ceil(QFontMetricsF(text.labelLarge.font(900)).height() + 2 * text.labelSmall.size + 2));
}

int BrivexCountdownPill::messageLines() const {
  // The room is 0 until setRoom is called, so the message stays on one line until then.
  if (!showsActivity() || m_room < twoLineHeight()) return 1;
  const QFont second = delmora::Theme::of(this).text.labelSmall.font();
  // The message is measured against the widest pill allowed, not the current width: 380 - 43 = 337
  // px when dense, 520 - 46 = 474 px otherwise. The answer therefore does not depend on the
  // layout's result, and sizeHint and paintEvent agree on the number of lines.
  const int room = pillMaxWidth(dense()) - pillChrome(dense());
  return QFontMetrics(second).horizontalAdvance(secondLine()) > room ? 2 : 1;
}

QSize BrivexCountdownPill::sizeHint() const {
  const int height = messageLines() == 2 ? twoLineHeight() : (dense() ? 30 : 38);
  // The countdown has a fixed width, so the pill does not change size while the digits run.
  if (!showsActivity()) return {dense() ? 104 : 134, height};
  const auto& text = delmora::Theme::of(this).text;
  const int textWidth =
      std::max(QFontMetrics(text.labelLarge.font(900)).horizontalAdvance(mainLine()),
               QFontMetrics(text.labelSmall.font()).horizontalAdvance(secondLine()));
  const int wanted = textWidth + pillChrome(dense()) + 4;
  // When dense, a text of 150 px wants 150 + 43 + 4 = 197 and is raised to 220, while one of 400
  // px wants 447 and is held at 380. Longer text is then elided or wrapped in paintEvent.
  return {std::clamp(wanted, dense() ? 220 : 300, pillMaxWidth(dense())), height};
}

bool BrivexCountdownPill::event(QEvent* event) {
  // Fonts and density come from the theme, so the size hint is out of date once the theme changes.
  if (event->type() == delmora::ThemeScope::changeEventType()) updateGeometry();
  return QWidget::event(event);
}

void BrivexCountdownPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  // Half a pixel of inset puts the 1 px outline on whole pixels; on the bare rectangle half of it
  // would fall outside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool activity = showsActivity();
  painter.setPen(QPen(activity ? withOpacity(p.brand, 0.34) : p.border, 1));
  painter.setBrush(activity ? withOpacity(p.brand, 0.14) : withOpacity(p.surface, 0.72));
  painter.drawRoundedRect(box, 8, 8);

  // The spinner is drawn slightly smaller than the icon it stands in for, and the text start below
  // follows the size chosen here.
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
  // Main line and message are centred as one block. At a height of 38 with a main line of 17 and
  // one message line of 11, the block starts at (38 - 17 - 11) / 2 = 5.
  const qreal top = (height() - mainHeight - messageLines * lineHeight) / 2;
  shell_paint::elidedText(painter, QRectF(left, top, lines.width(), mainHeight), mainLine(), main,
                          p.headerText);
  shell_paint::wrappedText(painter,
                           QRectF(left, top + mainHeight, lines.width(), messageLines * lineHeight),
                           secondLine(), second, p.textMuted, messageLines,
                           messageLines == 2 ? lineHeight : lineHeight + 2);
}

// ---- version pill

VersionPill::VersionPill(QString versionText, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_versionText(std::move(versionText)), m_onTap(std::move(onTap)) {
  setObjectName(u"VersionPill"_s);
  setCursor(Qt::PointingHandCursor);
  // Only the Tab key brings the focus here; a click does not, so pointer users see no focus ring.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(text());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize VersionPill::sizeHint() const {
  // The font has to be the one paintEvent uses, weight 800 included, or the centred text would not
  // fit its box. The added 14 or 18 px leave 7 or 9 px on each side.
  const QFontMetrics metrics(delmora::Theme::of(this).text.labelMedium.font(800));
  const bool dense = shell_paint::isDense(this);
  return {metrics.horizontalAdvance(text()) + (dense ? 14 : 18),
          metrics.height() + (dense ? 6 : 10)};
}

bool VersionPill::event(QEvent* event) {
  if (event->type() == delmora::ThemeScope::changeEventType()) updateGeometry();
  return QWidget::event(event);
}

void VersionPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  painter.setPen(QPen(withOpacity(p.brand, 0.28), 1));
  painter.setBrush(withOpacity(p.brand, 0.14));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.setFont(delmora::Theme::of(this).text.labelMedium.font(800));
  // The text takes its colour from the pen, so the outline's faint pen must be replaced after the
  // box is drawn.
  painter.setPen(p.brand);
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) shell_paint::focusRing(painter, rect(), 8, p.brand);
}

void VersionPill::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that got the press, even if the pointer has left it. The
  // rectangle test lets a user cancel by dragging away, and the last test matters because calling
  // an empty std::function throws.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
    m_onTap();
}

void VersionPill::keyPressEvent(QKeyEvent* event) {
  // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
  // them.
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  if (m_onTap) m_onTap();
}

// ---- navigation button

NavButton::NavButton(QStringView icon, QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      m_icon(icon.toString()),
      m_label(std::move(label)),
      m_onTap(std::move(onTap)) {
  setObjectName(u"NavButton"_s);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(m_label);
  setFixedHeight(36);
  m_look.setEasingCurve(delmora::easeOut());
  // The animation only moves m_selection, and paintEvent reads that value rather than m_selected.
  // The logical state thus changes at once while the look follows.
  connect(&m_look, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_selection = value.toReal();
    update();
  });
}

void NavButton::setSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  m_look.stop();
  const int duration = delmora::Theme::of(this).motion.themeChange;
  // With animation switched off in the theme, or while the button is hidden, the look jumps
  // straight to its end.
  if (duration <= 0 || !isVisible()) {
    m_selection = selected ? 1 : 0;
    update();
    return;
  }
  m_look.setDuration(duration);
  // The fade starts from the look now on screen. A button deselected when it has reached 0.4 goes
  // from 0.4 to 0 instead of jumping to 1 first.
  m_look.setStartValue(m_selection);
  m_look.setEndValue(selected ? 1.0 : 0.0);
  m_look.start();
}

void NavButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const qreal t = m_selection;
  const auto mix = [t](const QColor& from, const QColor& to) {
    return delmora::lerpColor(from, to, t);
  };
  // The lowest 3 px stay free for the shadow, which leaves 33 of the 36 px for the button's body.
  // Icon and label are centred in that body, not in the whole widget.
  const QRectF surface = QRectF(rect()).adjusted(0, 0, 0, -3);
  if (t > 0) {
    delmora::paintSoftShadow(painter, surface, 6, withOpacity(p.shadow, 0.5 * t), 1, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(p.navigationSelected, p.navigationSelected.alphaF() * t));
    painter.drawRoundedRect(surface, 6, 6);
  }
  const QRectF iconBox(6, (surface.height() - 26) / 2, 26, 26);
  painter.setPen(QPen(mix(withOpacity(p.border, 0.55), withOpacity(p.brand, 0.34)), 1));
  painter.setBrush(mix(withOpacity(p.surface, 0.52), withOpacity(p.brand, 0.18)));
  painter.drawRoundedRect(iconBox.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The 16 px icon sits in the middle of the 26 px box, hence (26 - 16) / 2 = 5 on each side.
  painter.drawPixmap(
      iconBox.topLeft() + QPointF(5, 5),
      delmora::Icons::pixmap(m_icon, 16, mix(p.sidebarText, p.brand), devicePixelRatioF()));
  // Colours blend with t, but the weight has just two steps and switches halfway through the fade.
  QFont font = delmora::Theme::of(this).text.bodyMedium.font(t >= 0.5 ? 800 : 600);
  font.setPixelSize(13);
  const qreal left = iconBox.right() + 10;
  shell_paint::elidedText(painter, QRectF(left, 0, width() - left - 6, surface.height()), m_label,
                          font, mix(p.sidebarText, QColor(Qt::white)));
  if (hasFocus()) shell_paint::focusRing(painter, surface, 6, p.brand, p.sidebarText);
}

void NavButton::mouseReleaseEvent(QMouseEvent* event) {
  // A tap only reports through the callback. The button does not select itself; the selected look
  // waits for setSelected.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
    m_onTap();
}

void NavButton::keyPressEvent(QKeyEvent* event) {
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  if (m_onTap) m_onTap();
}

// ---- branch tile

BranchMiniTile::BranchMiniTile(BranchConfig branch, QDateTime now, QWidget* parent)
    : QWidget(parent),
      m_branch(std::move(branch)),
      m_now(std::move(now)),
      m_company(new BranchCompanyText(1, 1, this)) {
  // The constructor's arguments were moved into the members, so everything below must read
  // m_branch and m_now.
  setObjectName(u"BranchMiniTile"_s);
  setFixedHeight(66);
  setFocusPolicy(Qt::TabFocus);
  // Beside the dot, over the painted detail line.
  auto* column = new QVBoxLayout(this);
  // The left margin of 27 is the same as `left` in paintEvent, which lines the company text up
  // with the painted detail line.
  column->setContentsMargins(27, 6, 9, 0);
  column->addWidget(m_company);
  column->addStretch(1);
  // The pointer passes through the text to the tile, whose tool tip holds the full lines.
  m_company->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_company->setBranch(m_branch);
  const QString company = branchCompanyDetail(m_branch);
  setToolTip(plainToolTip(branchDisplayName(m_branch) + u'\n' + company + u'\n' + detailLine()));
  setAccessibleName(branchDisplayName(m_branch));
  setAccessibleDescription(company + u'\n' + detailLine());
}

QString BranchMiniTile::detailLine() const {
  // The age is counted from the moment given to the constructor, not from the clock, so the line
  // and the tool tip stay as they are for the tile's lifetime.
  return QString::number(m_branch.pendingDocuments) + u" docs - "_s +
         relativeTime(m_branch.lastSync, m_now);
}

void BranchMiniTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  // One pixel at each side and 6 px at the bottom are left for the shadow, so the box is 60 px
  // high in a tile of 66.
  const QRectF box = QRectF(rect()).adjusted(1, 0, -1, -6);
  delmora::paintSoftShadow(painter, box, 6, withOpacity(p.shadow, 0.35), 1, 3);
  painter.setPen(QPen(withOpacity(p.borderStrong, 0.36), 1));
  painter.setBrush(withOpacity(p.surface, 0.88));
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  const QColor dot = stateColor(m_branch.health, p);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dot);
  painter.drawEllipse(QRectF(10, 12, 9, 9));
  const qreal left = 27, width = box.width() - left - 8;
  QFont detail = text.bodySmall.font();
  detail.setPixelSize(11);
  // Right under the company text, whose height follows the theme's type sizes.
  const qreal top = m_company->geometry().bottom() + 1;
  // QRect::bottom() is the last row inside the rectangle, so the 1 added to `top` starts this line
  // on the first row beneath the company text.
  shell_paint::elidedText(painter, QRectF(left, top, width, 15), detailLine(), detail,
                          p.textSecondary);
  if (hasFocus()) shell_paint::focusRing(painter, box, 6, p.brand, p.sidebarText);
}

// ---- theme-mode button

ThemeModeButton::ThemeModeButton(std::function<void(ThemeMode)> onThemeModeChanged, QWidget* parent)
    : QWidget(parent),
      m_onThemeModeChanged(std::move(onThemeModeChanged)),
      m_menu(new QMenu(this)) {
  setObjectName(u"ThemeModeButton"_s);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_menu->setObjectName(u"ThemeModeMenu"_s);
  m_menu->setToolTip(u"Tema"_s);
  // Filling the menu here gives menu() its entries before the first opening; setThemeMode then
  // sets the tool tip, the accessible name and the marks.
  rebuildMenu();
  setThemeMode(ThemeMode::Light);
}

QString ThemeModeButton::label(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::System:
      return u"Sistema"_s;
    case ThemeMode::Light:
      return u"Claro"_s;
    case ThemeMode::Dark:
      return u"Escuro"_s;
  }
  // Reached only by a value outside the enumeration, which gets an empty label.
  return {};
}

QStringView ThemeModeButton::icon(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::System:
      return u"brightness_auto_outlined";
    case ThemeMode::Light:
      return u"light_mode_outlined";
    case ThemeMode::Dark:
      return u"dark_mode_outlined";
  }
  return {};
}

void ThemeModeButton::setThemeMode(ThemeMode mode) {
  // This only shows the mode and does not call the callback, so the owner can call it from its own
  // change handler without a loop.
  m_mode = mode;
  setToolTip(u"Tema: "_s + label(mode));
  setAccessibleName(toolTip());
  for (QAction* action : m_menu->actions()) markCurrent(action, mode);
  // The labels differ in width, so the size hint changes with the mode.
  updateGeometry();
  update();
}

void ThemeModeButton::rebuildMenu() {
  // The menu owns the actions it made, and clear() deletes them with their connections. Action
  // pointers must not be kept across openMenu, which rebuilds the menu so that the icons match the
  // current colours and pixel ratio.
  m_menu->clear();
  // The menu is a window of its own: it takes the theme's colours from its button.
  m_menu->setPalette(delmora::Theme::of(this).palette());
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  for (ThemeMode mode : {ThemeMode::Dark, ThemeMode::Light, ThemeMode::System}) {
    QAction* action = m_menu->addAction(
        QIcon(delmora::Icons::pixmap(icon(mode), 18, p.textPrimary, devicePixelRatioF())),
        label(mode));
    // The data and the checkable flag have to be in place before markCurrent, which reads the one
    // and sets the check mark the other allows.
    action->setData(int(mode));
    action->setCheckable(true);
    markCurrent(action, m_mode);
    // Choosing an entry reports the mode and leaves m_mode alone. Qt flips the check mark of the
    // chosen action by itself; setThemeMode or the next rebuild brings the marks back in line with
    // m_mode.
    connect(action, &QAction::triggered, this, [this, mode] {
      if (m_onThemeModeChanged) m_onThemeModeChanged(mode);
    });
  }
}

void ThemeModeButton::openMenu() {
  rebuildMenu();
  // Opened from the keyboard, the arrows start from the current mode.
  for (QAction* action : m_menu->actions())
    if (action->isChecked()) m_menu->setActiveAction(action);
  // popup() returns at once, and the choice arrives later through the actions' triggered signals.
  m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

QSize ThemeModeButton::sizeHint() const {
  const QFontMetrics metrics(delmora::Theme::of(this).text.labelLarge.font(700));
  // A little room beyond the text, so rounding never cuts the label.
  return {10 + 18 + 6 + metrics.horizontalAdvance(label(m_mode)) + 4 + 10, 36};
}

void ThemeModeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.inputFill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.drawPixmap(QPointF(10, (height() - 18) / 2.0),
                     delmora::Icons::pixmap(icon(m_mode), 18, p.textPrimary, devicePixelRatioF()));
  // The text starts at 10 + 18 + 6 = 34 and ends 10 px before the edge. For a label of 40 px the
  // size hint is 88, which leaves 44 px here, 4 more than needed.
  shell_paint::elidedText(painter, QRectF(34, 0, width() - 44, height()), label(m_mode),
                          delmora::Theme::of(this).text.labelLarge.font(700), p.textPrimary);
  if (hasFocus()) shell_paint::focusRing(painter, rect(), 12, p.brand);
}

void ThemeModeButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openMenu();
}

void ThemeModeButton::keyPressEvent(QKeyEvent* event) {
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  openMenu();
}

// ---- signature

namespace {

// Small, yet large enough to read: the line names who made the program.
QFont signatureFont(const QWidget* widget) {
  // Measuring and painting both take the font from here, so the hinted size fits the drawn line.
  QFont font = delmora::Theme::of(widget).text.bodySmall.font(700);
  font.setPixelSize(11);
  return font;
}

}  // namespace

DeveloperSignature::DeveloperSignature(QWidget* parent) : QWidget(parent) {
  setObjectName(u"DeveloperSignature"_s);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize DeveloperSignature::sizeHint() const {
  // QStringLiteral is built at compile time, so the signature macro has to expand to a string
  // literal.
  return QFontMetrics(signatureFont(this)).size(0, QStringLiteral(TOLVARA_SIGNATURE_LINE)) +
         QSize(2, 0);
}

void DeveloperSignature::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(signatureFont(this));
  painter.setPen(DelmoraThemeContext::delmora(this).textSecondary);
  // The line is aligned to the right, so the 2 spare pixels of the size hint fall on its left.
  painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral(TOLVARA_SIGNATURE_LINE));
}
