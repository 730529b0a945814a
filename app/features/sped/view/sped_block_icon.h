#pragma once

#include <QString>

// The bundled icon of a block code; the codes "E" and "M" share the calculator.
QString blockIcon(const QString& code);
