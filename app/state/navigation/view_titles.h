#pragma once

#include <QString>

#include "app/state/navigation/monitor_view.h"

// The title and subtitle each view is shown with, in the top bar and on its own screen.
QString viewTitle(MonitorView view);
QString viewSubtitle(MonitorView view);
