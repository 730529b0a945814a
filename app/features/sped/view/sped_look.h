#pragma once

#include <QColor>
#include <QString>

// The colours and icons the SPED screens show their blocks and critiques in.

// Red for an error, amber for a warning, blue for anything else.
QColor critiqueColor(const QString& severity);

// The bundled icon of a block code; the codes "E" and "M" share the calculator.
QString blockIcon(const QString& code);
