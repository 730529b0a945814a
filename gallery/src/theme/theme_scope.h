#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include "gallery/src/theme/theme.h"

class QWidget;

namespace delmora {

// Holds the theme of a widget and everything under it. Every change re-applies the theme's
// palette to the widget and sends each widget beneath a theme-change event, so components that
// keep fonts or colours of their own take the new ones.
class ThemeScope final : public QObject {
  Q_OBJECT
 public:
  // The scope on `widget`, made on first use.
  static ThemeScope& install(QWidget& widget, Theme theme);
  // The scope on exactly this widget, or none.
  static ThemeScope* on(const QWidget* widget);

  const Theme& theme() const { return m_theme; }
  // Takes `theme` at once, stopping a change in progress.
  void setTheme(Theme theme);
  // Moves every colour to `target` over the target's theme-change motion.
  void animateTo(Theme target);
  bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }

  // The type of the event every widget under a scope gets when its theme changes.
  static QEvent::Type changeEventType();
  // After these a widget reads its theme anew: a change of theme, its polish, and its joining a
  // window (a change of parent, or the palette it inherits, which reaches every widget of a
  // subtree that was built off the window and added to it).
  static bool rereadsTheme(const QEvent& event);
  // Sends `widget` and everything under it the theme-change event: for widgets built off the
  // window that have just joined it, so they leave the look of no theme for the window's.
  static void refresh(QWidget& widget, bool relayout = true);

 signals:
  void themeChanged();

 private:
  ThemeScope(QWidget& widget, Theme theme);
  void apply(Theme theme, bool relayout = true);

  QWidget& m_widget;
  Theme m_theme;
  Theme m_from, m_to;
  QVariantAnimation m_animation;
};

}  // namespace delmora
