#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/shell/activity_pill.h"
#include "app/shell/branch_mini_tile.h"
#include "app/shell/nav_button.h"
#include "app/shell/theme_mode_button.h"
#include "app/shell/version_pill.h"
#include "app/state/navigation/monitor_view.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace delmora {
class DIconButton;
}

// What the shell's bars call back into the home state.
struct ShellActions {
  std::function<void(MonitorView)> selectView;
  std::function<void()> openSettings;
  std::function<void()> versionTap;
  std::function<void(ThemeMode)> themeModeChanged;
};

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

// The desktop shell's left column: brand, version, branch count, navigation and branch list.
class SidePanel final : public QWidget {
  Q_OBJECT
 public:
  SidePanel(const ShellActions& actions, QWidget* parent = nullptr);
  void setView(MonitorView view);
  void setBranches(const QList<BranchConfig>& branches, const QDateTime& now);

  const QList<NavButton*>& navButtons() const { return m_nav; }
  // The panel's controls in reading order: version label, navigation, branch tiles.
  QList<QWidget*> focusOrder() const;
  VersionPill& versionPill() const { return *m_version; }
  QString countText() const;
  QList<BranchMiniTile*> tiles() const;
  bool showsEmptyBranchText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applyDensity();

  QWidget* m_brand;
  VersionPill* m_version;
  QLabel* m_count;
  QList<NavButton*> m_nav;
  QLabel* m_heading;
  QScrollArea* m_scroll;
  QWidget* m_tileHost;
  QVBoxLayout* m_tileLayout;
  QLabel* m_empty;
};

// The compact shell's navigation bar: the nine items with their icons and labels. Each item is
// a stop of its own for Tab and Shift+Tab, the arrows move between them, and Enter or Space
// chooses the focused one like a tap.
class CompactNavigationBar final : public QWidget {
  Q_OBJECT
 public:
  CompactNavigationBar(std::function<void(MonitorView)> selectView, QWidget* parent = nullptr);
  void setView(MonitorView view);
  std::optional<int> selectedIndex() const { return m_selected; }
  // The item the keyboard focus is on, while the bar has it.
  std::optional<int> focusedIndex() const;
  QSize sizeHint() const override { return {600, 64}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void focusItem(int index);
  void choose(int index);

  std::function<void(MonitorView)> m_selectView;
  std::optional<int> m_selected;
  int m_focused = 0;
};
