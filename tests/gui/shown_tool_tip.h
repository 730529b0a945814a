#pragma once

#include <QTextDocument>
#include <QWidget>

// What `widget`'s tooltip shows when drawn, as plain characters: rich text is read as the
// tooltip reads it, anything else stands as it is.
inline QString shownToolTip(const QWidget& widget) {
  const QString tip = widget.toolTip();
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}
