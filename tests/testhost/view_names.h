#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "app/state/navigation/monitor_view.h"

// The names the test host's --view takes, one per view of the home window, in the views' order.

struct NamedView {
  QStringView name;
  MonitorView view;
};

const std::array<NamedView, 10>& namedViews();

// The view called exactly `name` (lower case, words joined by "-"); none for any other text.
std::optional<MonitorView> viewNamed(QStringView name);

// Every name, in order, joined by ", ": what --help and the refusal of an unknown name list.
QString viewNameList();
