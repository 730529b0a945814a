#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "app/records/branch_config.h"
#include "app/state/navigation/monitor_view.h"
#include "app/state/navigation/view_titles.h"

// What both shells show of the views: the navigation list, the top bar's texts and the choice
// of shell by window size. Pure.

struct NavigationItem {
  MonitorView view;
  QStringView icon;          // outlined form
  QStringView selectedIcon;  // filled form
  QStringView label;
};

// The nine items, shared by both shells; the settings view has none.
const std::array<NavigationItem, 9>& navigationItems();

// "MonitorView." followed by the value's name.
QString monitorViewText(MonitorView view);

// The navigation item of a view, as both shells mark it selected: none for the settings, which
// are reached from the top bar.
std::optional<int> navigationIndex(MonitorView view);

// A window at most 1280 wide or at most 720 high draws under the compact theme.
bool isDenseViewport(QSize window);

enum class ShellKind { Desktop, Compact };
// The desktop shell from 1100 wide, from 980 when dense.
ShellKind shellFor(QSize window);

// The side panel's "{healthy} de {total} filiais em dia".
QString healthyBranchesText(const QList<BranchConfig>& branches);
