#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>

#include "app/widgets/themed_widgets.h"

class QPainter;
class QTextDocument;

// What the events screen's rows are painted with: texts laid out and drawn as the app's labels
// lay out and draw them, boxes as tinted boxes and icons as themed icons, so a painted row has the
// pixels of the same row made of widgets. Each draws inside its own rectangle only, as a widget
// does.

// A plain label's height at `width` when its text wraps between words, and its size on one line.
int wrappedLabelHeight(const QFont& font, int width, const QString& text);
QSize lineLabelSize(const QFont& font, const QString& text);
// A plain label's text in its rectangle, wrapped or on one line, centred down its height; or,
// with `flags`, a line of text as QPainter::drawText places it in a rectangle. It is laid out when
// first drawn, as drawText lays a text out each time, and drawn from that layout after while the
// painter's font is the same.
class LaidText {
 public:
  LaidText() = default;
  LaidText(QString text, const QRect& rect, bool wrap);
  LaidText(QString text, const QRect& rect, int flags);
  const QString& text() const { return m_text; }
  const QRect& rect() const { return m_rect; }
  // Draws it as painter.drawText(rect, flags, text) would, with the painter's font and pen.
  void draw(QPainter& painter) const;

 private:
  struct Layout;
  std::shared_ptr<const Layout> layoutFor(const QPainter& painter) const;

  QString m_text;
  QRect m_rect;
  int m_flags = 0;
  mutable std::shared_ptr<const Layout> m_layout;
};

// Draws a plain label's text in its rectangle, in its look, as the label paints it.
void paintLabelText(QPainter& painter, const LaidText& text, const TextLook& look);

// The text of a selectable label (its text can be selected with the pointer), laid out as such a
// label lays it out at `width`: plain, or markup for a look plain text has not.
std::shared_ptr<QTextDocument> labelDocument(const QString& text, Qt::TextFormat format,
                                             const QFont& font, int width);
// A plain text's document (labelDocument's, plain).
std::shared_ptr<QTextDocument> plainLabelDocument(const QString& text, const QFont& font,
                                                  int width);
int documentLabelHeight(const QTextDocument& document);
void paintLabelDocument(QPainter& painter, const QRect& rect, const QTextDocument& document,
                        const QColor& color);

// How a selectable label's text is made into its document at a width (labelDocument, plain or
// as markup).
using LabelDocumentOf = std::shared_ptr<QTextDocument> (*)(const QString& text, const QFont& font,
                                                           int width);

// A font's texts measured as the labels above lay them out, a text shaped only where it might
// not stand on one line: shaping is most of what laying a row out costs, and most texts of a row
// fit its width with room to spare. What it gives is what the exact measures give
// (wrappedLabelHeight, lineLabelSize, documentLabelHeight); rows are laid out for painting with
// those, and sized with these.
class LabelMeasure {
 public:
  explicit LabelMeasure(const QFont& font = QFont());
  const QFont& font() const { return m_font; }
  // A width `text` on one line takes no more than, or below 0 when that is not known without
  // shaping it (an empty text, a character the font has not, a control).
  qreal widthAtMost(QStringView text) const;
  // Whether `text` stands on one line of `width` for sure; false when it may not.
  bool surelyFits(QStringView text, int width) const;
  // A plain label's height on one line, whatever the font's own characters it holds.
  int lineHeight() const { return m_lineHeight; }
  // A wrapping plain label's height at `width` (wrappedLabelHeight), and a label's height on one
  // line (lineLabelSize's).
  int labelHeight(const QString& text, int width) const;
  int lineLabelHeight(const QString& text) const;
  // A selectable label's height at `width`, its document made by `documentOf`
  // (documentLabelHeight of it).
  int documentHeight(const QString& text, int width, LabelDocumentOf documentOf) const;

 private:
  qreal advance(QChar c) const;

  QFont m_font;
  QFontMetricsF m_metrics;
  int m_lineHeight;
  // Each character's advance alone, found when first met; below 0 for one that is not the font's
  // own, or a control. Latin-1 in a table, being nearly all the screen's texts hold.
  mutable std::array<qreal, 256> m_latin;
  mutable QHash<char16_t, qreal> m_advances;
  // A document's height by how it is made and its count of lines, each on one line.
  mutable QHash<std::pair<quintptr, qsizetype>, int> m_documentHeights;
};

// A row's text that can be selected with the pointer and copied, as a selectable label shows it:
// where it stands in the row, what the label is given (plain, or markup for a look plain text
// has not), how it is drawn, and what copying all of it gives.
struct SelectableRowText {
  QRect rect;
  QString text;
  Qt::TextFormat format = Qt::PlainText;
  TextLook look;
  QString plain;
};

// A tinted box's rounded rectangle, and a themed icon centred in its rectangle.
void paintBox(QPainter& painter, const QRect& rect, const BoxLook& look);
void paintIcon(QPainter& painter, const QRect& rect, QStringView name, int px, const QColor& color);
