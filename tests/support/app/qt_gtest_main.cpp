#include <gtest/gtest.h>
#include <QApplication>
#include <ctime>

#include "gallery/src/theme/delmora_fonts.h"
#include "tests/support/app/temporary_home.h"

namespace {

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
  // Each test process has a home of its own, declared first so it goes after the application.
  const TemporaryHome home;
  if (!home.isValid()) return home.reportFailure();
  QApplication application(argc, argv);
  delmora::registerBundledFonts();
  return RUN_ALL_TESTS();
}
