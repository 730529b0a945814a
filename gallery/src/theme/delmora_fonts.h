#pragma once

#include <QString>

namespace delmora {

// The family every component draws with, bundled so that text looks the same on every machine.
inline const QString kFontFamily = QStringLiteral("Inter");

// Registers the bundled weights once and makes the family the application font; false when a
// weight could not be loaded.
bool registerBundledFonts();

}  // namespace delmora
