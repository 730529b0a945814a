#include "app/features/events/view/event_row_painting.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>

#include "gallery/src/icons/icons.h"

using namespace Qt::StringLiterals;

namespace {

// A label's own alignment: at the left, centred down its height, tabs expanded.
constexpr int kLabelAlignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
// Laid out taller than any text: only the text's own height counts.
constexpr int kTallEnough = 2000;
// A character's advance not measured yet.
constexpr qreal kUnmeasured = -2;

}  // namespace

int wrappedLabelHeight(const QFont& font, int width, const QString& text) {
  // Measured at the top, as a label measures itself: centring would round.
  const int flags = (kLabelAlignment & ~Qt::AlignVCenter) | Qt::TextWordWrap;
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, kTallEnough), flags, text).height();
}

QSize lineLabelSize(const QFont& font, const QString& text) {
  const int flags = kLabelAlignment & ~Qt::AlignVCenter;
  return QFontMetrics(font).boundingRect(QRect(0, 0, kTallEnough, kTallEnough), flags, text).size();
}

struct LaidText::Layout {
  QFont font;
  int dpi = 0;
  QTextLayout text;
  qreal top = 0;  // the lines' offset down the rectangle
  QRectF bounds;  // the lines' extent, as drawText bounds them
};

LaidText::LaidText(QString text, const QRect& rect, bool wrap)
    : LaidText(std::move(text), rect,
               kLabelAlignment | Qt::TextForceLeftToRight | (wrap ? Qt::TextWordWrap : 0)) {}

LaidText::LaidText(QString text, const QRect& rect, int flags)
    : m_text(std::move(text)), m_rect(rect), m_flags(flags) {}

std::shared_ptr<const LaidText::Layout> LaidText::layoutFor(const QPainter& painter) const {
  const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
  if (m_layout && m_layout->dpi == dpi && m_layout->font == painter.font()) return m_layout;
  // As QPainter::drawText lays out a text for a rectangle, left to right and aligned at the left:
  // carriage returns as blanks, line ends as line separators (blanks on a single line), tabs
  // expanded every eight x's or as blanks, the lines placed on whole pixels down from the top
  // until one reaches the rectangle's foot.
  const bool wrap = m_flags & Qt::TextWordWrap;
  const bool singleLine = m_flags & Qt::TextSingleLine;
  const bool expandTabs = m_flags & Qt::TextExpandTabs;
  const QFontMetricsF metrics(painter.font());
  QString text = m_text;
  int tabStops = 0;
  for (QChar& c : text) {
    if (c == u'\r' || (singleLine && c == u'\n'))
      c = u' ';
    else if (c == u'\n')
      c = QChar::LineSeparator;
    else if (c == u'\t' && !expandTabs)
      c = u' ';
    else if (c == u'\t')
      tabStops = qRound(metrics.horizontalAdvance(u'x') * 8);
  }
  auto layout = std::make_shared<Layout>();
  layout->font = painter.font();
  layout->dpi = dpi;
  layout->text.setText(text);
  layout->text.setFont(painter.font());
  QTextOption option;
  if (tabStops > 0) option.setTabStopDistance(tabStops);
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout->text.setTextOption(option);
  layout->text.setCacheEnabled(true);
  const qreal lineWidth = wrap ? std::max<qreal>(0, m_rect.width()) : 0x01000000;
  const qreal leading = metrics.leading();
  qreal height = -leading, width = 0;
  layout->text.beginLayout();
  for (QTextLine line = layout->text.createLine(); line.isValid();
       line = layout->text.createLine()) {
    line.setLineWidth(lineWidth);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
    width = std::max(width, line.naturalTextWidth());
    if (height >= m_rect.height()) break;
  }
  layout->text.endLayout();
  if (m_flags & Qt::AlignBottom)
    layout->top = m_rect.height() - height;
  else if (m_flags & Qt::AlignVCenter)
    layout->top = (m_rect.height() - height) / 2;
  layout->bounds = QRectF(m_rect.x(), m_rect.y() + layout->top, width, height);
  m_layout = layout;
  return m_layout;
}

void LaidText::draw(QPainter& painter) const {
  if (m_text.isEmpty()) return;
  // A text of length variants (drawText picks the one that fits) is drawn by drawText itself.
  if (m_text.contains(QChar(0x9c))) {
    painter.drawText(m_rect, m_flags, m_text);
    return;
  }
  const std::shared_ptr<const Layout> layout = layoutFor(painter);
  const bool clip = !QRectF(m_rect).contains(layout->bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(m_rect, Qt::IntersectClip);
  }
  for (int i = 0; i < layout->text.lineCount(); ++i)
    layout->text.lineAt(i).draw(&painter, QPointF(m_rect.x(), m_rect.y() + layout->top));
  if (clip) painter.restore();
}

void paintLabelText(QPainter& painter, const LaidText& text, const TextLook& look) {
  if (text.text().isEmpty()) return;
  painter.save();
  painter.setClipRect(text.rect(), Qt::IntersectClip);
  painter.setFont(look.font);
  painter.setPen(QPen(QBrush(look.color), painter.pen().widthF()));
  text.draw(painter);
  painter.restore();
}

std::shared_ptr<QTextDocument> labelDocument(const QString& text, Qt::TextFormat format,
                                             const QFont& font, int width) {
  auto document = std::make_shared<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(font);
  if (format == Qt::RichText)
    document->setHtml(text);
  else
    document->setPlainText(text);
  QTextOption option = document->defaultTextOption();
  option.setAlignment(QFlag(kLabelAlignment | Qt::TextWordWrap));
  option.setWrapMode(QTextOption::WordWrap);
  document->setDefaultTextOption(option);
  QTextFrameFormat frame = document->rootFrame()->frameFormat();
  frame.setMargin(0);
  document->rootFrame()->setFrameFormat(frame);
  document->setTextWidth(width);
  return document;
}

std::shared_ptr<QTextDocument> plainLabelDocument(const QString& text, const QFont& font,
                                                  int width) {
  return labelDocument(text, Qt::PlainText, font, width);
}

int documentLabelHeight(const QTextDocument& document) {
  return int(std::ceil(document.documentLayout()->documentSize().height()));
}

void paintLabelDocument(QPainter& painter, const QRect& rect, const QTextDocument& document,
                        const QColor& color) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.translate(rect.topLeft());
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, color);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

LabelMeasure::LabelMeasure(const QFont& font)
    : m_font(font), m_metrics(font), m_lineHeight(wrappedLabelHeight(font, kTallEnough, u"x"_s)) {
  m_latin.fill(kUnmeasured);
}

qreal LabelMeasure::advance(QChar c) const {
  qreal* latin = c.unicode() < m_latin.size() ? &m_latin[c.unicode()] : nullptr;
  if (latin && *latin != kUnmeasured) return *latin;
  if (!latin) {
    const auto known = m_advances.constFind(c.unicode());
    if (known != m_advances.cend()) return *known;
  }
  const bool own = c.unicode() >= 0x20 && !c.isSurrogate() &&
                   c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line &&
                   c.category() != QChar::Separator_Paragraph && m_metrics.inFont(c);
  const qreal measured = own ? m_metrics.horizontalAdvance(c) : -1;
  if (latin)
    *latin = measured;
  else
    m_advances.insert(c.unicode(), measured);
  return measured;
}

qreal LabelMeasure::widthAtMost(QStringView text) const {
  if (text.isEmpty()) return -1;
  qreal across = 0;
  for (const QChar c : text) {
    const qreal one = advance(c);
    if (one < 0) return -1;
    across += one;
  }
  // Shaped, the characters stand closer (kerning, ligatures) or, far more rarely, a pixel or so
  // apart; a tenth more and a few pixels is more room than any text of the screen takes.
  return across * 1.1 + 4;
}

bool LabelMeasure::surelyFits(QStringView text, int width) const {
  const qreal most = widthAtMost(text);
  return most >= 0 && most <= width;
}

int LabelMeasure::labelHeight(const QString& text, int width) const {
  return surelyFits(text, width) ? m_lineHeight : wrappedLabelHeight(m_font, width, text);
}

int LabelMeasure::lineLabelHeight(const QString& text) const {
  return widthAtMost(text) >= 0 ? m_lineHeight : lineLabelSize(m_font, text).height();
}

int LabelMeasure::documentHeight(const QString& text, int width, LabelDocumentOf documentOf) const {
  if (text.isEmpty()) return documentLabelHeight(*documentOf(text, m_font, width));
  // Each line on one line of its own (an empty one is measured whole).
  qsizetype lines = 0;
  for (const QStringView line : QStringView(text).tokenize(u'\n')) {
    ++lines;
    if (!surelyFits(line, width)) return documentLabelHeight(*documentOf(text, m_font, width));
  }
  // Lines of the font's own characters are all as high; measured once for each count of them.
  const std::pair key(quintptr(documentOf), lines);
  auto known = m_documentHeights.constFind(key);
  if (known == m_documentHeights.cend()) {
    const QString stand = QStringList(lines, u"x"_s).join(u'\n');
    known =
        m_documentHeights.insert(key, documentLabelHeight(*documentOf(stand, m_font, kTallEnough)));
  }
  return *known;
}

void paintBox(QPainter& painter, const QRect& rect, const BoxLook& look) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(look.border, 1));
  painter.setBrush(look.fill);
  painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
  painter.restore();
}

void paintIcon(QPainter& painter, const QRect& rect, QStringView name, int px,
               const QColor& color) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  delmora::Icons::paint(painter, name, QRectF(rect), px, color);
  painter.restore();
}
