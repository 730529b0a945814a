/*
 * Starts the program through QProcess and turns a failed start into a failure naming it; how the
 * program later ends is not reported.
 */
#include "app/platform/linux/detached_process_launcher.h"

#include <QProcess>

using namespace Qt::StringLiterals;

Result<void> DetachedProcessLauncher::startDetached(QString program, QStringList arguments,
                                                    QString workingDirectory) {
  if (QProcess::startDetached(program, arguments, workingDirectory)) return {};
  return Failure::badState(u"Nao foi possivel iniciar "_s + program);
}
