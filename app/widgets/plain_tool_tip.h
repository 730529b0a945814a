#pragma once

#include <QString>
#include <QTextDocument>

// A tooltip text that shows `text` as typed, its spaces and line breaks kept: markup in a reply,
// a file or a typed value is drawn as its characters.
inline QString plainToolTip(const QString& text) {
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text);
}
