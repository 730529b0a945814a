#pragma once

#include <QByteArray>

// The POSIX sh installer the app writes beside a verified package and starts detached:
//   sh install-tolvara-update.sh run ZIP APP_ROOT APP_PID VERSION BACKUP_ROOT WAIT_SECONDS ELEVATE
// It writes the "started" marker beside the package at once, waits up to WAIT_SECONDS for the app
// to end (and stops untouched if it does not), unpacks the package into "stage" beside it,
// refusing entries that would land outside, builds the new folder beside APP_ROOT, backs the
// current one up under BACKUP_ROOT and swaps the two by renames, rolling back if the second
// fails. ELEVATE "pkexec" runs only that file work through pkexec. Whatever happened once the app
// had ended, the app in APP_ROOT is started again, as the user. Everything it says goes to
// "install.log" beside the package, ending with "fim" and its exit status.
QByteArray posixInstallScript();
