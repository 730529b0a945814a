#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The words and colours of a tax subject's return status. Statuses are matched exactly, case
// included; any other text reads "Indefinido" in a neutral colour.

QString returnTopicStatusLabel(const QString& status);
// The status colour for the theme in force at `context`: its dark column when that theme is dark.
QColor returnTopicStatusColor(const QString& status, const QWidget* context);
