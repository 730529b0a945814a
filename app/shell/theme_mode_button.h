#pragma once

#include <QWidget>
#include <functional>

#include "app/services/theme_mode.h"

class QMenu;

// The theme-mode menu button: the current mode's icon and label; the menu offers the three.
// Enter or Space opens it with the current mode highlighted. A reader finds the open menu as
// the button's child and hears the entry the keys are on.
class ThemeModeButton final : public QWidget {
  Q_OBJECT
 public:
  ThemeModeButton(std::function<void(ThemeMode)> onThemeModeChanged, QWidget* parent = nullptr);
  void setThemeMode(ThemeMode mode);
  ThemeMode themeMode() const { return m_mode; }
  QMenu* menu() const { return m_menu; }
  void openMenu();
  QSize sizeHint() const override;

  static QString label(ThemeMode mode);
  static QStringView icon(ThemeMode mode);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildMenu();
  std::function<void(ThemeMode)> m_onThemeModeChanged;
  ThemeMode m_mode = ThemeMode::Light;
  QMenu* m_menu;
};
