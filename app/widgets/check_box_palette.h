#pragma once

#include <QPalette>

#include "app/theme/delmora_theme.h"

// The colours the lists' tick boxes are drawn in, under the theme's `palette`.
QPalette checkBoxPalette(QPalette colors, const AppDelmoraColors& palette);
