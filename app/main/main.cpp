#include <QApplication>
#include <QLocale>

#include "app/main/app_root.h"
#include "app/platform/linux/settings_preferences.h"
#include "app/widgets/app_style.h"
#include "gallery/src/theme/delmora_fonts.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(u"Delmora"_s);
  QCoreApplication::setApplicationName(u"tolvara"_s);
  QLocale::setDefault(frameLocale());
  QApplication::setStyle(new AppStyle);
  delmora::registerBundledFonts();

  // Without its preferences the program ends before showing anything.
  auto preferences = SettingsPreferences::open();
  if (!preferences) return 1;

  BrivexApp root(**preferences);
  root.show();
  return QApplication::exec();
}
