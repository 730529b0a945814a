#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  isolateHome();
  QApplication application(argc, argv);
  delmora::registerBundledFonts();
  const int result = RUN_ALL_TESTS();
  return result;
}
