#pragma once

#include <QCoroTask>
#include <QDir>
#include <QString>
#include <QWidget>

#include "app/helpers/result.h"

namespace delmora {
class DAlertOverlay;
}
class TestHost;

// The start is over: the ERP login checked, the body the state chose on screen and every
// branch tile of the side panel shown.
bool startSettled(TestHost& host);

// The toast titled `title` fully slid in on `window`'s own overlay, or none.
delmora::DAlertOverlay* shownToast(QWidget& window, const QString& title);

// What the demo shows, saved from its window: seven taps on the version pill and the unlock
// toast they bring ("toast.png"), then the full-load confirmation ("dialog.png"), cancelled so
// nothing is sent. Each picture is taken only once the window shows it; says what it saved
// where on standard output, and fails when something did not show.
QCoro::Task<Result<void>> takeDemoShots(TestHost& host, QDir folder);
