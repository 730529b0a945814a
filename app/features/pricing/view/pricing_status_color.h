#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The dot colour of a price's status (`pricingStatusTone`) under the theme in force at `context`.
QColor pricingStatusIndicatorColor(const QString& status, const QWidget* context);
