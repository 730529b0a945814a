#include "gallery/src/theme/theme_scope.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace delmora {

ThemeScope::ThemeScope(QWidget& widget, Theme theme) : QObject(&widget), m_widget(widget) {
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(1.0);
  connect(&m_animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { apply(Theme::lerp(m_from, m_to, value.toDouble())); });
  apply(std::move(theme));
}

ThemeScope& ThemeScope::install(QWidget& widget, Theme theme) {
  if (ThemeScope* scope = on(&widget)) {
    scope->setTheme(std::move(theme));
    return *scope;
  }
  return *new ThemeScope(widget, std::move(theme));
}

ThemeScope* ThemeScope::on(const QWidget* widget) {
  if (!widget) return nullptr;
  // Looked up among the children, never cached: while a window is torn down its scope may be
  // gone before the widgets that ask for it.
  return widget->findChild<ThemeScope*>(QString(), Qt::FindDirectChildrenOnly);
}

void ThemeScope::setTheme(Theme theme) {
  m_animation.stop();
  apply(std::move(theme));
}

void ThemeScope::animateTo(Theme target) {
  m_animation.stop();
  m_from = m_theme;
  m_to = std::move(target);
  if (m_to.motion.themeChange <= 0) {
    apply(m_to);
    return;
  }
  m_animation.setDuration(m_to.motion.themeChange);
  m_animation.start();
}

QEvent::Type ThemeScope::changeEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool ThemeScope::rereadsTheme(const QEvent& event) {
  const QEvent::Type type = event.type();
  return type == changeEventType() || type == QEvent::Polish || type == QEvent::ParentChange ||
         type == QEvent::PaletteChange;
}

void ThemeScope::refresh(QWidget& root, bool relayout) {
  // A widget's answer to the event may delete others of the list (a part rebuilding its
  // children): each is held by a guard, and one gone on the way is passed over.
  const QList<QWidget*> found = root.findChildren<QWidget*>();
  QList<QPointer<QWidget>> widgets;
  widgets.reserve(found.size() + 1);
  widgets.append(&root);
  for (QWidget* widget : found) widgets.append(widget);
  for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
    if (!widget) continue;
    // Windows of their own (menus, tool tips) inherit no palette from their parent: each gets
    // the palette of the theme in force where it was opened.
    if (widget != &root && widget->isWindow()) widget->setPalette(Theme::of(widget).palette());
    QEvent event(changeEventType());
    QCoreApplication::sendEvent(widget, &event);
    if (!widget) continue;
    if (relayout) widget->updateGeometry();
    widget->update();
  }
}

void ThemeScope::apply(Theme theme, bool relayout) {
  m_theme = std::move(theme);
  m_widget.setPalette(m_theme.palette());
  refresh(m_widget, relayout);
  emit themeChanged();
}

}  // namespace delmora
