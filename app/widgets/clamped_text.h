#pragma once

#include <QString>
#include <QWidget>

#include "app/widgets/shared_visuals.h"

// Wrapping text in a theme look that shows at most `maxLines` lines, the last one ending in an
// ellipsis when the text goes on; it keeps the whole text.
class ClampedText final : public QWidget {
  Q_OBJECT
 public:
  ClampedText(TextLookOf look, int maxLines, QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return m_text; }
  // The lines as drawn at the current width, the last one elided when cut.
  QStringList shownLines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList linesFor(int width) const;

  TextLookOf m_look;
  int m_maxLines;
  QString m_text;
};
