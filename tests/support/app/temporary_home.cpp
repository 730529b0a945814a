/*
 * Points this process's home and XDG variables at a fresh temporary folder, before the application
 * reads them.
 */
#include "tests/support/app/temporary_home.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

TemporaryHome::TemporaryHome() : m_folder(QDir::tempPath() + u"/tolvara-test-XXXXXX"_s) {
  if (!m_folder.isValid()) return;
  const QByteArray home = QFile::encodeName(m_folder.path());
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  // The runtime folder is the home itself, which already exists; the folders named above are not
  // created here.
  qputenv("XDG_RUNTIME_DIR", home);
}

int TemporaryHome::reportFailure() const {
  QTextStream(stderr) << "no temporary home: " << m_folder.errorString() << Qt::endl;
  return 1;
}
