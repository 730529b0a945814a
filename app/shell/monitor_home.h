#pragma once

#include <QWidget>
#include <functional>

#include "app/shell/body_host.h"
#include "app/shell/compact_navigation_bar.h"
#include "app/shell/model/navigation_items.h"
#include "app/shell/side_panel.h"
#include "app/shell/top_bar.h"

class DeveloperSignature;

class Clock;
class IntegrationMonitorState;

// The frame of the home window around the body: the desktop shell (side panel, content panel
// with the top bar and the body) on large windows, the compact shell (top bar, navigation bar,
// body) on small ones, under the compact theme when the window is dense. It keeps nothing of
// its own: the bars follow the parts they show (the top bar's pill the activity alone) and draw
// the state's values.
class MonitorHome final : public QWidget {
  Q_OBJECT
 public:
  MonitorHome(IntegrationMonitorState& state, const Clock& clock, ThemeMode themeMode,
              std::function<void(ThemeMode)> onThemeModeChanged, ScreenFactory factory = {},
              QWidget* parent = nullptr);

  void setThemeMode(ThemeMode mode);
  ShellKind shellKind() const { return m_kind; }
  bool dense() const { return m_dense; }

  TopBar& topBar() const { return *m_topBar; }
  SidePanel& sidePanel() const { return *m_sidePanel; }
  CompactNavigationBar& compactNavigation() const { return *m_compactNav; }
  BodyHost& bodyHost() const { return *m_body; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void orderFocus();
  void showView();
  void showBranches();
  void showActivity();
  void arrange();
  void applyDensity(bool windowThemeChanged);
  QRect contentRect() const;

  IntegrationMonitorState& m_state;
  const Clock& m_clock;
  ShellKind m_kind = ShellKind::Desktop;
  bool m_dense = false;
  bool m_applyingTheme = false;
  SidePanel* m_sidePanel;
  QWidget* m_content;  // the rounded panel under the top bar
  TopBar* m_topBar;
  QWidget* m_divider;
  CompactNavigationBar* m_compactNav;
  QWidget* m_navDivider;
  BodyHost* m_body;
  DeveloperSignature* m_signature;
};
