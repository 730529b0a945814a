#pragma once

#include <QColor>

#include "app/helpers/tone.h"
#include "gallery/src/theme/theme.h"

class QWidget;

// The colour of a tone under `theme`: its palette role (the dark palette when the theme carries
// none), or the tone's fixed colour.
QColor toneColor(Tone tone, const delmora::Theme& theme);

// The same under the theme in force at `context`.
QColor toneColor(Tone tone, const QWidget* context);
