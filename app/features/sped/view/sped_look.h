#pragma once

#include <QColor>
#include <QString>

// The colours that carry meaning throughout the SPED screens, whatever the theme, and the
// icon each block is shown with.
namespace sped_look {
// A valid block, no critiques, the service online, the focused cell.
inline const QColor kValid{0x0B, 0x7F, 0xA4};
// Blocking critiques present; overridden values and their restore controls.
inline const QColor kCritique{0xC7, 0x78, 0x00};
// The block's frequency chip: the theme's seed colour.
inline const QColor kBrand{0x0F, 0x7C, 0x66};
// A critique of severity "error".
inline const QColor kError{0xD4, 0x47, 0x3C};
}  // namespace sped_look

// Red for an error, amber for a warning, blue for anything else.
QColor critiqueColor(const QString& severity);

// The bundled icon of a block code; the codes "E" and "M" share the calculator.
QString blockIcon(const QString& code);
