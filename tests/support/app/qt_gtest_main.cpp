#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "gallery/src/theme/delmora_fonts.h"

using namespace Qt::StringLiterals;

namespace {

// Each test process gets its own home and XDG folders, so preferences and keyrings of one test
// never leak into another or into the developer's own.
void isolateHome(const QTemporaryDir& folder) {
  const QByteArray home = QFile::encodeName(folder.path());
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  qputenv("XDG_RUNTIME_DIR", home);
}

// The same conditions whoever starts the test: no display needed, one scale, a time zone where
// UTC and local time differ, UTF-8 text.
void fixConditions() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1");
  qputenv("TZ", "America/Sao_Paulo");
  tzset();
  qputenv("LANG", "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fixConditions();
  // Outlives the application, whose fonts, caches and runtime files live in it, and is removed
  // with everything in it when the process ends.
  const QTemporaryDir home(QDir::tempPath() + u"/tolvara-test-XXXXXX"_s);
  if (!home.isValid()) {
    std::fprintf(stderr, "no temporary home: %s\n", qPrintable(home.errorString()));
    return 1;
  }
  isolateHome(home);
  QApplication application(argc, argv);
  delmora::registerBundledFonts();
  return RUN_ALL_TESTS();
}
