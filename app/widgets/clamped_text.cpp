#include "app/widgets/clamped_text.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/theme_scope.h"

namespace {

constexpr qsizetype kLaidOutWidths = 16;

// Breaks are chosen by the layout; a line feed in the text counts as a blank, or becomes the
// layout's forced line break.
QString laidOut(const QString& text, bool keepLineBreaks) {
  QString flat = text;
  flat.replace(u'\n', keepLineBreaks ? QChar(QChar::LineSeparator) : QChar(u' '));
  return flat;
}

}  // namespace

QList<ClampedLine> clampedLines(const QString& text, const QFont& font, int maxLines, qreal width,
                                int leadLength, const QFont& leadFont) {
  QList<ClampedLine> lines;
  if (text.isEmpty() || width <= 0 || maxLines <= 0) return lines;
  QTextLayout layout(text, font);
  const int lead = std::min(leadLength, int(text.size()));
  if (lead > 0) {
    QTextLayout::FormatRange range{0, lead, {}};
    range.format.setFont(leadFont);
    layout.setFormats({range});
  }
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    const int start = line.textStart();
    const bool more = start + line.textLength() < text.size();
    if (more && int(lines.size()) == maxLines - 1) {
      lines.append({start, text.mid(start), true});
      break;
    }
    lines.append({start, text.mid(start, line.textLength()), false});
    if (int(lines.size()) == maxLines) break;
  }
  layout.endLayout();
  return lines;
}

QStringList clampedTextLines(const QString& text, const QFont& font, int maxLines, int width) {
  QStringList lines;
  if (text.isEmpty() || width <= 0) return lines;
  const QString flat = laidOut(text, false);
  const QFontMetricsF metrics(font);
  for (ClampedLine& line : clampedLines(flat, font, std::max(1, maxLines), width)) {
    if (!line.cut) {
      lines << line.text.trimmed();
      continue;
    }
    // What is left runs on in the last line, up to the ellipsis.
    line.text.replace(QChar(QChar::LineSeparator), u' ');
    lines << metrics.elidedText(line.text.trimmed(), Qt::ElideRight, width);
  }
  return lines;
}

void paintClampedLines(QPainter& painter, const QRect& box, const QStringList& lines,
                       const TextLook& look) {
  painter.setFont(look.font);
  painter.setPen(look.color);
  const int lineHeight = QFontMetrics(look.font).lineSpacing();
  int top = box.top();
  for (const QString& line : lines) {
    painter.drawText(QRect(box.left(), top, box.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    top += lineHeight;
  }
}

PaintedClampedText::PaintedClampedText(const QString& text, TextLook look, int maxLines, int width)
    : text(laidOut(text, false)),
      maxLines(std::max(1, maxLines)),
      look(std::move(look)),
      lines(clampedTextLines(this->text, this->look.font, this->maxLines, width)) {}

int PaintedClampedText::height() const {
  return int(lines.size()) * QFontMetrics(look.font).lineSpacing();
}

bool PaintedClampedText::operator==(const PaintedClampedText& other) const {
  return text == other.text && maxLines == other.maxLines && look.font == other.look.font &&
         look.color == other.look.color && lines == other.lines;
}

ClampedText::ClampedText(TextLookOf look, int maxLines, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_maxLines(std::max(1, maxLines)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // A reader hears the whole text, its kept breaks as line feeds, whatever the lines cut.
  delmora::setAccessibleLook(this, delmora::AccessibleLook::text([this] {
                               QString whole = m_text;
                               return whole.replace(QChar(QChar::LineSeparator), u'\n');
                             }));
}

void ClampedText::setText(const QString& text) {
  const QString flat = laidOut(text, m_keepsLineBreaks);
  if (flat == m_text) return;
  m_text = flat;
  m_laidOut = {};
  updateGeometry();
  update();
  delmora::announceNameChange(this);
}

QStringList ClampedText::linesAt(int width) const {
  if (m_text.isEmpty() || width <= 0) return {};
  const QFont font = look().font;
  // A layout asks the same widths again and again (its minimum, its hint, the width given), and
  // each answer is the text shaped anew.
  const QString fontKey = font.key();
  if (m_laidOut.font != fontKey) m_laidOut = {fontKey, {}};
  if (const auto found = m_laidOut.byWidth.constFind(width); found != m_laidOut.byWidth.cend())
    return *found;
  // A window dragged wider passes through every width; a few are all a layout comes back to.
  if (m_laidOut.byWidth.size() >= kLaidOutWidths) m_laidOut.byWidth.clear();
  return *m_laidOut.byWidth.insert(width, clampedTextLines(m_text, font, m_maxLines, width));
}

int ClampedText::heightForWidth(int width) const {
  return int(linesAt(width).size()) * QFontMetrics(look().font).lineSpacing();
}

QSize ClampedText::sizeHint() const {
  // Rounded up: the layout breaks at the text's exact width, and a width rounded down would
  // push the last word onto a line that is never drawn.
  const QFontMetricsF metrics(look().font);
  return {int(std::ceil(metrics.horizontalAdvance(m_text))),
          m_text.isEmpty() ? 0 : QFontMetrics(look().font).lineSpacing()};
}

QSize ClampedText::minimumSizeHint() const {
  // Room for a letter and the ellipsis: narrower than that, the text would be all cut.
  const QFontMetrics metrics(look().font);
  return {metrics.horizontalAdvance(QStringLiteral("M\u2026")), 0};
}

bool ClampedText::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    updateGeometry();
    update();
  }
  return QWidget::event(event);
}

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintClampedLines(painter, rect(), shownLines(), look());
}
