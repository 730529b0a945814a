#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

#include "app/widgets/themed_widgets.h"

// One line of a clamped text: where it starts and its characters. The last line of a text too
// long for its lines holds all that is left, `cut`, for the caller to end in an ellipsis.
struct ClampedLine {
  int start = 0;
  QString text;
  bool cut = false;
};

// Breaks `text` between words (inside a word longer than a line) into at most `maxLines` lines
// of `width`, its first `leadLength` characters measured in `leadFont` and the rest in `font`.
QList<ClampedLine> clampedLines(const QString& text, const QFont& font, int maxLines, qreal width,
                                int leadLength = 0, const QFont& leadFont = {});

// The lines `text` shows in `font` at `width`, at most `maxLines`, as a ClampedText draws them:
// line feeds as blanks, each line trimmed, the last ending in an ellipsis when text is left over.
QStringList clampedTextLines(const QString& text, const QFont& font, int maxLines, int width);

// Draws `lines` from the top of `box` in `look`, one line spacing each, as a ClampedText does.
void paintClampedLines(QPainter& painter, const QRect& box, const QStringList& lines,
                       const TextLook& look);

// What a clamped text shows where a list paints it without a widget, read as a ClampedText's
// text, line limit, look and shown lines are.
struct PaintedClampedText {
  PaintedClampedText() = default;
  PaintedClampedText(const QString& text, TextLook look, int maxLines, int width);

  QString text;
  int maxLines = 1;
  TextLook look;
  QStringList lines;   // at the width it is painted at
  int height() const;  // a ClampedText's height at that width
  const QStringList& shownLines() const { return lines; }
  bool operator==(const PaintedClampedText& other) const;
};

// Text in a theme look that wraps between words up to a number of lines; the last line ends in
// an ellipsis when text is left over, so a long name or summary never pushes a card taller. Its
// height follows its width; an empty text takes no height.
class ClampedText final : public QWidget {
  Q_OBJECT
 public:
  ClampedText(TextLookOf look, int maxLines, QWidget* parent = nullptr);

  void setText(const QString& text);
  // Line feeds of the text start new lines instead of counting as blanks; set before the text.
  void setKeepsLineBreaks(bool keep) { m_keepsLineBreaks = keep; }
  const QString& text() const { return m_text; }
  int maxLines() const { return m_maxLines; }
  // The lines drawn at `width`, as they are drawn.
  QStringList linesAt(int width) const;
  QStringList shownLines() const { return linesAt(width()); }
  TextLook look() const { return m_look(this); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TextLookOf m_look;
  int m_maxLines;
  bool m_keepsLineBreaks = false;
  QString m_text;
  // The lines of the text at each width asked, in the font they were laid out in.
  struct LaidOut {
    QString font;
    QHash<int, QStringList> byWidth;
  };
  mutable LaidOut m_laidOut;
};
