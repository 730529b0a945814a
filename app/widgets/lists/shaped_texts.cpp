#include "app/widgets/lists/shaped_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include "app/widgets/lists/list_painters.h"

namespace {

// Plain text shaped in `font` now rather than at its first drawing.
QStaticText shapedText(const QString& text, const QFont& font) {
  QStaticText shaped(text);
  shaped.setTextFormat(Qt::PlainText);
  shaped.prepare(QTransform(), font);
  return shaped;
}

}  // namespace

ShapedTexts::ShapedTexts(int capacity)
    : m_lines(capacity), m_wrapped(capacity / 4), m_widths(capacity) {}

const QString& ShapedTexts::keyOf(const QFont& font) {
  if (m_lastKey.isEmpty() || font != m_lastFont) {
    m_lastFont = font;
    m_lastKey = font.key();
  }
  return m_lastKey;
}

const ShapedTexts::Line& ShapedTexts::line(const QFont& font, const QString& text, int width) {
  Key key{text, keyOf(font), width, 1};
  if (const Line* found = m_lines.object(key)) return *found;
  // The breaks become blanks before the cut is measured, so a text that only fits without
  // them is cut with an ellipsis rather than clipped at the cell's edge.
  const QString line = onOneLine(text);
  auto* made = new Line{shapedText(line, font), false};
  // Most cells' texts fit, and then the one shaping is all; only a wider one is cut and shaped
  // again. QFontMetrics rounds the advance it cuts by, so the cut is asked of it alone.
  if (made->shaped.size().width() > width - 1) {
    const QString shown = QFontMetrics(font).elidedText(line, Qt::ElideRight, width);
    if (shown != line) *made = Line{shapedText(shown, font), true};
  }
  m_lines.insert(std::move(key), made);
  return *made;
}

bool ShapedTexts::drawElided(QPainter& painter, const QRect& box, const QString& text,
                             Qt::Alignment alignment) {
  const QFont font = painter.font();
  const Line& shown = line(font, text, box.width());
  // Placed as drawText places one line: its height is the font's ascent and descent.
  const QSizeF size(shown.shaped.size().width(), QFontMetricsF(font).height());
  qreal x = box.left(), y = box.top();
  if (alignment & Qt::AlignRight)
    x += box.width() - size.width();
  else if (alignment & Qt::AlignHCenter)
    x += (box.width() - size.width()) / 2;
  if (alignment & Qt::AlignBottom)
    y += box.height() - size.height();
  else if (alignment & Qt::AlignVCenter)
    y += (box.height() - size.height()) / 2;
  painter.drawStaticText(QPointF(x, y), shown.shaped);
  return shown.cut;
}

const QList<QStaticText>& ShapedTexts::lines(const QFont& font, const QString& text, int width,
                                             int maxLines) {
  Key key{text, keyOf(font), width, maxLines};
  if (const QList<QStaticText>* found = m_wrapped.object(key)) return *found;
  auto* made = new QList<QStaticText>;
  for (const QString& part : wrappedLines(font, width, text, maxLines))
    made->append(shapedText(onOneLine(part), font));
  m_wrapped.insert(std::move(key), made);
  return *made;
}

int ShapedTexts::drawWrapped(QPainter* painter, const QFont& font, const QRect& box,
                             const QString& text, int maxLines) {
  const QList<QStaticText>& shown = lines(font, text, box.width(), maxLines);
  if (painter) {
    painter->setFont(font);
    const qreal spacing = QFontMetricsF(font).lineSpacing();
    qreal y = box.top();
    for (const QStaticText& line : shown) {
      painter->drawStaticText(QPointF(box.left(), y), line);
      y += spacing;
    }
  }
  return std::max(int(shown.size()), 1);
}

int ShapedTexts::width(const QFont& font, const QString& text) {
  Key key{text, keyOf(font), 0, 0};
  if (const int* found = m_widths.object(key)) return *found;
  const int advance = QFontMetrics(font).horizontalAdvance(text);
  m_widths.insert(std::move(key), new int(advance));
  return advance;
}

bool ShapedTexts::isElided(const QFont& font, const QString& text, int width) {
  // Measured as drawn, its breaks as blanks.
  return this->width(font, onOneLine(text)) > width;
}
