#pragma once

#include <QList>
#include <QWidget>

#include "app/shell/activity_pill.h"
#include "app/shell/shell_actions.h"
#include "app/shell/theme_mode_button.h"
#include "app/shell/version_pill.h"
#include "app/state/navigation/monitor_view.h"

namespace delmora {
class DIconButton;
}

// The band over the body: the view's title and subtitle, the countdown pill, the theme button,
// the version label and the settings button; one row from 1080 wide (920 when dense), else two.
class TopBar final : public QWidget {
  Q_OBJECT
 public:
  TopBar(const ShellActions& actions, QWidget* parent = nullptr);
  void setView(MonitorView view);
  void setActivity(const ActivityValues& values);
  void setThemeMode(ThemeMode mode);

  BrivexCountdownPill& pill() const { return *m_pill; }
  ThemeModeButton& themeButton() const { return *m_theme; }
  VersionPill& versionPill() const { return *m_version; }
  delmora::DIconButton& settingsButton() const { return *m_settings; }
  bool oneRow() const { return m_oneRow; }
  // The bar's controls in reading order: row by row, left to right.
  QList<QWidget*> focusOrder() const;
  QString title() const { return m_title; }
  QString subtitle() const { return m_subtitle; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void arrange();
  int titleBlockHeight() const;
  // Where the title and, under it, the subtitle are painted, after `arrange`.
  QRect titleBox() const;
  QRect subtitleBox() const;
  bool oneRowAt(int width) const;
  int heightFor(int width) const;
  bool dense() const;

  QString m_title, m_subtitle;
  BrivexCountdownPill* m_pill;
  ThemeModeButton* m_theme;
  VersionPill* m_version;
  delmora::DIconButton* m_settings;
  // What a reader hears of the painted title and subtitle, over where they are painted.
  QWidget* m_titleNode;
  QWidget* m_subtitleNode;
  bool m_oneRow = true;
};
