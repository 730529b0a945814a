/*
 * Loads the bundled font weights once, keeps the outcome, and sets the application font on each
 * call. Qt's font database needs a QGuiApplication, so one has to exist before the call.
 */
#include "gallery/src/theme/delmora_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

// Resources of a static library are registered by name from the global namespace.
static void initFontResources() {
  Q_INIT_RESOURCE(fonts);
}

namespace delmora {

bool registerBundledFonts() {
  static const bool registered = [] {
    initFontResources();
    bool all = true;
    // The load stands left of `&& all`, so one failed weight doesn't stop the later ones from
    // being tried.
    for (const auto* weight : {u"Regular", u"Medium", u"SemiBold", u"Bold", u"ExtraBold", u"Black"})
      all = QFontDatabase::addApplicationFont(u":/delmora/fonts/Inter-"_s + QStringView(weight) +
                                              u".otf"_s) >= 0 &&
            all;
    return all;
  }();
  QFont font(kFontFamily);
  font.setPixelSize(14);
  QGuiApplication::setFont(font);
  return registered;
}

}  // namespace delmora
