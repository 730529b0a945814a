/*
 * Draws a rounded chip with an icon, a bold label and its value, on two lines at most. Painting
 * and heightForWidth take their lines from linesOfWidth, which keeps the results of recent widths,
 * so the text breaks where the height assumed it would. A new value, theme or font has to go
 * through forgetMeasures, because the kept results are looked up by width alone. A new status
 * changes only colours and tooltip, and the shaped text is rebuilt when its ink differs.
 */
#include "app/features/products/view/product_tax_label.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "app/features/products/model/product_integration.h"
#include "app/features/products/view/return_topic_status.h"
#include "app/helpers/text_helpers.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

constexpr int kMaxWidth = 360, kMaxLines = 2;
constexpr int kPadX = 8, kPadY = 4, kIcon = 13, kIconGap = 5;
constexpr int kMinTextWidth = 48;
constexpr qsizetype kKeptWidths = 8;
constexpr qreal kRadius = 6;

// Formats that draw the first `prefixLength` characters in `prefix` and the rest in `value`.
QList<QTextLayout::FormatRange> formatsFor(int length, int prefixLength, const QFont& prefix,
                                           const QFont& value, const QColor& color) {
  QList<QTextLayout::FormatRange> formats;
  // The bold part ends with the line at the latest: a line of 5 characters with 10 of the prefix
  // left is bold throughout, and with none left it gets only the value's range.
  const int bold = std::min(prefixLength, length);
  if (bold > 0) {
    QTextLayout::FormatRange range{0, bold, {}};
    range.format.setFont(prefix);
    // Without a valid colour the text takes the painter's pen.
    if (color.isValid()) range.format.setForeground(color);
    formats.append(range);
  }
  if (bold < length) {
    QTextLayout::FormatRange range{bold, length - bold, {}};
    range.format.setFont(value);
    if (color.isValid()) range.format.setForeground(color);
    formats.append(range);
  }
  return formats;
}

}  // namespace

ProductTaxLabel::ProductTaxLabel(QString label, QString value, QString status, QString icon,
                                 QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_icon(std::move(icon)) {
  // Maximum keeps the chip from growing past its natural width, while it may still shrink and
  // wrap.
  QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMaximumWidth(kMaxWidth);
  setContent(std::move(value), std::move(status));
}

ProductTaxLabel::~ProductTaxLabel() = default;

// No real width is negative, so -1 marks the natural width and the shaped lines as not worked out
// yet.
void ProductTaxLabel::forgetMeasures() {
  m_linesByWidth.clear();
  m_naturalWidth = -1;
  m_shapedWidth = -1;
  m_shaped.clear();
}

void ProductTaxLabel::setContent(QString value, QString status) {
  // Compared before the move below overwrites the old value; a change of status alone keeps the
  // measures.
  if (value != m_value) forgetMeasures();
  m_value = std::move(value);
  m_status = status.trimmed();
  // A blank status is stored as the no-return one, so textColor needs just one comparison to find
  // it.
  if (m_status.isEmpty()) m_status = kNoReturnStatus.toString();
  setToolTip(plainToolTip(m_label + u": "_s + returnTopicStatusLabel(m_status) +
                          u"\nCadastro atual: "_s + emptyAsDash(m_value)));
  updateGeometry();
  update();
}

QString ProductTaxLabel::prefix() const {
  return m_label + u": "_s;
}

// Has to begin with exactly prefix(), since layoutLines finds the end of the bold text by that
// length.
QString ProductTaxLabel::text() const {
  return prefix() + emptyAsDash(m_value);
}

QColor ProductTaxLabel::color() const {
  return returnTopicStatusColor(m_status, this);
}

QColor ProductTaxLabel::textColor() const {
  const AppDelmoraColors p = paletteAt(this);
  return m_status == kNoReturnStatus ? p.warning : p.textPrimary;
}

QFont ProductTaxLabel::valueFont() const {
  return fontAt(delmora::Theme::of(this).text.bodySmall, 12, 500);
}

QFont ProductTaxLabel::prefixFont() const {
  return fontAt(delmora::Theme::of(this).text.bodySmall, 12, 700);
}

// A chip of 100 px leaves 100 - 16 - 13 - 5 = 66 for text. The floor of 1 keeps the room positive
// in a chip narrower than its own padding.
qreal ProductTaxLabel::textRoom(int width) const {
  return std::max(width - 2 * kPadX - kIcon - kIconGap, 1);
}

QList<ProductTaxLabel::Line> ProductTaxLabel::layoutLines(qreal width) const {
  const int bold = int(prefix().size());
  QList<Line> lines;
  for (const ClampedLine& line :
       clampedLines(text(), valueFont(), kMaxLines, width, bold, prefixFont())) {
    // Counts the prefix characters from this line on: with a prefix of 6, a line starting at 0 has
    // 6 and one starting at 20 has none.
    const int prefixLeft = std::max(bold - line.start, 0);
    // The last line holds what is left, cut to the room; measured in the bold font while it
    // still holds bold text, so it never runs past the chip.
    const QFontMetricsF metrics(prefixLeft > 0 ? prefixFont() : valueFont());
    lines.append(
        {line.cut ? metrics.elidedText(line.text, Qt::ElideRight, width) : line.text, prefixLeft});
  }
  return lines;
}

// Takes the room for the text itself, whereas linesOfWidth takes the whole chip's width.
QStringList ProductTaxLabel::linesAt(qreal width) const {
  QStringList texts;
  for (const Line& line : layoutLines(width)) texts.append(line.text.trimmed());
  return texts;
}

// The reference points into the kept results, so it holds only until they change, by a new width
// or by forgetMeasures. A ninth width empties them before it is added.
const QList<ProductTaxLabel::Line>& ProductTaxLabel::linesOfWidth(int width) const {
  auto kept = m_linesByWidth.constFind(width);
  if (kept == m_linesByWidth.cend()) {
    // A window being resized asks for ever new widths; the few of one layout pass stay.
    if (m_linesByWidth.size() >= kKeptWidths) m_linesByWidth.clear();
    kept = m_linesByWidth.insert(width, layoutLines(textRoom(width)));
  }
  return *kept;
}

int ProductTaxLabel::heightForWidth(int width) const {
  const auto lines = std::max<qsizetype>(linesOfWidth(width).size(), 1);
  // Each line counts at the bold font's spacing, as in paintEvent. At a spacing of 15.5 one line
  // gives 16 + 8 = 24 and two give 31 + 8 = 39.
  return int(std::ceil(lines * QFontMetricsF(prefixFont()).lineSpacing())) + 2 * kPadY;
}

const std::vector<std::unique_ptr<QTextLayout>>& ProductTaxLabel::shapedLines(
    int width, const QColor& ink) const {
  // Only the latest width and ink are kept, which spares repaints such as those on hover from
  // shaping the text again.
  if (width == m_shapedWidth && ink == m_shapedInk) return m_shaped;
  m_shaped.clear();
  for (const Line& line : linesOfWidth(width)) {
    auto shown = std::make_unique<QTextLayout>(line.text, valueFont());
    shown->setFormats(
        formatsFor(int(line.text.size()), line.prefixLength, prefixFont(), valueFont(), ink));
    QTextOption oneLine;  // the text was fitted to the room already
    oneLine.setWrapMode(QTextOption::NoWrap);
    shown->setTextOption(oneLine);
    shown->beginLayout();
    // The only line created, which is why paintEvent can draw lineAt(0) of each layout.
    shown->createLine().setLineWidth(textRoom(width));
    shown->endLayout();
    m_shaped.push_back(std::move(shown));
  }
  m_shapedWidth = width;
  m_shapedInk = ink;
  return m_shaped;
}

QSize ProductTaxLabel::sizeHint() const {
  if (m_naturalWidth < 0) {
    // Prefix and value are measured each in its own font. A text of 120.4 gives 121 + 16 + 18 =
    // 155; past 360 the width is capped and the height follows from the wrapped lines.
    const qreal text = QFontMetricsF(prefixFont()).horizontalAdvance(prefix()) +
                       QFontMetricsF(valueFont()).horizontalAdvance(emptyAsDash(m_value));
    m_naturalWidth = std::min(int(std::ceil(text)) + 2 * kPadX + kIcon + kIconGap, kMaxWidth);
  }
  return {m_naturalWidth, heightForWidth(m_naturalWidth)};
}

QSize ProductTaxLabel::minimumSizeHint() const {
  // At its narrowest any label with its value runs onto every line the chip has, so its height
  // there needs no wrapping of the text.
  const int height = int(std::ceil(kMaxLines * QFontMetricsF(prefixFont()).lineSpacing()));
  // The width comes to 16 + 13 + 5 + 48 = 82.
  return {2 * kPadX + kIcon + kIconGap + kMinTextWidth, height + 2 * kPadY};
}

bool ProductTaxLabel::event(QEvent* event) {
  // The kept lines and widths depend on the fonts, so they go before the base class handles the
  // event.
  if (delmora::ThemeScope::rereadsTheme(*event) || event->type() == QEvent::FontChange)
    forgetMeasures();
  return QWidget::event(event);
}

void ProductTaxLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tint = color();
  painter.setPen(QPen(withOpacity(tint, 0.42), 1));
  painter.setBrush(withOpacity(tint, 0.10));
  // Half a pixel inwards puts the 1 px outline on whole pixels and inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

  const qreal lineSpacing = QFontMetricsF(prefixFont()).lineSpacing();
  // The icon is centred on the first line, not on the chip: at a spacing of 17 it starts at 4 + 2
  // = 6 however many lines follow.
  delmora::Icons::paint(
      painter, m_icon, QRectF(kPadX, kPadY + (lineSpacing - kIcon) / 2, kIcon, kIcon), kIcon, tint);
  const QColor ink = textColor();
  QPointF origin(kPadX + kIcon + kIconGap, kPadY);
  for (const std::unique_ptr<QTextLayout>& line : shapedLines(width(), ink)) {
    line->lineAt(0).draw(&painter, origin);
    origin.ry() += lineSpacing;
  }
}
