#pragma once

#include <QColor>
#include <QString>

#include "app/theme/delmora_theme.h"

// The dot colour of a price's status: applied or approved the success colour, awaiting review a
// fixed orange, anything else the secondary text colour.
QColor pricingStatusIndicatorColor(const QString& status, const AppDelmoraColors& palette);

// The same over colours already read: the success and secondary text colours of a palette.
QColor pricingStatusIndicatorColor(const QString& status, const QColor& success,
                                   const QColor& secondary);
