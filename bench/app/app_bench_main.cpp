// The app benchmarks' main: the app's own style, fonts and locale on an offscreen display, so a
// benchmark paints what the program paints without a screen.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLocale>

#include "app/main/app_root.h"
#include "app/widgets/app_style.h"
#include "gallery/src/theme/delmora_fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1");
  qputenv("LANG", "C.UTF-8");
  benchmark::Initialize(&argc, argv);
  QApplication application(argc, argv);
  QLocale::setDefault(frameLocale());
  QApplication::setStyle(new AppStyle);
  delmora::registerBundledFonts();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
