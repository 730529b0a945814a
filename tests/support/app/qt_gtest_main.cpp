#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <ctime>
#include <string>

#include "gallery/src/theme/delmora_fonts.h"

namespace {

// Each test process gets its own home and XDG folders, so preferences and keyrings of one test
// never leak into another or into the developer's own.
void isolateHome() {
  std::string pattern = QDir::tempPath().toStdString() + "/tolvara-test-XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  const QByteArray home = QByteArray::fromStdString(pattern);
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
  isolateHome();
  QApplication application(argc, argv);
  delmora::registerBundledFonts();
  const int result = RUN_ALL_TESTS();
  return result;
}
