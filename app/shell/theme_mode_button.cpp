/*
 * Shows the current theme mode as a painted button and offers the modes in a popup menu. A click,
 * an activation key or a reader's action all end in openMenu, which rebuilds the entries and pops
 * the menu up. Choosing an entry just calls the callback; the button's own mode changes when its
 * owner calls setThemeMode. That call refreshes the tooltip, accessible name, menu marks and size
 * together, so they stay in step with m_mode.
 */
#include "app/shell/theme_mode_button.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/shell_paint.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icons.h"

using namespace Qt::StringLiterals;

namespace {

// The menu's entry of the current mode is checked and bold.
void markCurrent(QAction* action, ThemeMode current) {
  // The entry carries its mode as an int in its data, so setData has to run before this
  // comparison.
  const bool isCurrent = action->data().toInt() == int(current);
  action->setChecked(isCurrent);
  QFont font = action->font();
  font.setBold(isCurrent);
  action->setFont(font);
}

}  // namespace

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
  m_menu->setAccessibleName(u"Tema"_s);
  // The entries must exist before setThemeMode marks one of them. That call also gives the button
  // its first tooltip and accessible name.
  rebuildMenu();
  setThemeMode(ThemeMode::Light);
  // The open menu is a window of its own: a reader reaches it through the button.
  delmora::setAccessibleLook(
      this, delmora::AccessibleLook::menuButton([this] { openMenu(); }, [this] { return m_menu; }));
  m_menu->installEventFilter(this);
}

bool ThemeModeButton::eventFilter(QObject* watched, QEvent* event) {
  // Once shown or gone, so that a reader reads the button open or closed as it is then.
  if (watched == m_menu && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
    delmora::announceExpandedChange(this);
  // The base filter returns false, so the menu still handles its own show and hide.
  return QWidget::eventFilter(watched, event);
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
  return {};
}

// The view points at a string literal, which lives as long as the program, so returning it without
// a copy is sound.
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

// Does not invoke the callback, so the owner can call it in answer to a choice without looping.
void ThemeModeButton::setThemeMode(ThemeMode mode) {
  m_mode = mode;
  setToolTip(u"Tema: "_s + label(mode));
  setAccessibleName(toolTip());
  for (QAction* action : m_menu->actions()) markCurrent(action, mode);
  // The label's width differs from mode to mode, so the size hint has to be read again.
  updateGeometry();
  update();
}

void ThemeModeButton::rebuildMenu() {
  // Clearing deletes the old actions, which the menu owns, and their connections go with them.
  m_menu->clear();
  // The menu is a window of its own: it takes the theme's colours from its button.
  m_menu->setPalette(delmora::Theme::of(this).palette());
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  for (ThemeMode mode : {ThemeMode::Dark, ThemeMode::Light, ThemeMode::System}) {
    QAction* action = m_menu->addAction(
        QIcon(delmora::Icons::pixmap(icon(mode), 18, p.textPrimary, devicePixelRatioF())),
        label(mode));
    action->setData(int(mode));
    // setChecked has no effect on an action that is not checkable, so this comes before
    // markCurrent.
    action->setCheckable(true);
    markCurrent(action, m_mode);
    connect(action, &QAction::triggered, this, [this, mode] {
      if (m_onThemeModeChanged) m_onThemeModeChanged(mode);
    });
  }
}

void ThemeModeButton::openMenu() {
  // Rebuilding at each opening gives the icons the theme colours and pixel ratio of that moment.
  rebuildMenu();
  // Opened from the keyboard, the arrows start from the current mode.
  for (QAction* action : m_menu->actions())
    if (action->isChecked()) m_menu->setActiveAction(action);
  // popup returns at once, without waiting for a choice. The menu's corner goes 4 pixels below the
  // button's lower edge.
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
  // Insetting by half a pixel centres the 1-pixel outline on whole pixels, so it stays crisp and
  // inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.drawPixmap(QPointF(10, (height() - 18) / 2.0),
                     delmora::Icons::pixmap(icon(m_mode), 18, p.textPrimary, devicePixelRatioF()));
  // The text starts at 34 (10 + 18 + 6) and leaves 10 at the right, hence width minus 44. These
  // offsets must change together with sizeHint.
  shell_paint::elidedText(painter, QRectF(34, 0, width() - 44, height()), label(m_mode),
                          delmora::Theme::of(this).text.labelLarge.font(700), p.textPrimary);
  if (hasFocus()) shell_paint::focusRing(painter, rect(), 12, p.brand);
}

void ThemeModeButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the button cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openMenu();
}

void ThemeModeButton::keyPressEvent(QKeyEvent* event) {
  if (!shell_paint::isActivationKey(event)) return QWidget::keyPressEvent(event);
  openMenu();
}
