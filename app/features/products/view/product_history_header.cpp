/*
 * Shows a product's description and codes as text that hands itself to a copy callback when
 * pressed. The header builds one info widget per value and gives each its own copy of the same
 * callback. Inside an info widget, layoutLines() is the one place where text is broken into lines,
 * and the height, the reported texts and the painting all go through it, so they agree for a given
 * width. Clicks, keys and the accessible button all end in copy(), which does nothing for a blank
 * value. Fonts and colours are read from the theme on each use, not stored.
 */
#include "app/features/products/view/product_history_header.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

constexpr qreal kUnderlineOpacity = 0.45;
// Pixels added under the font height of each line for the underline, which is painted 2.5 below
// the baseline.
constexpr int kUnderlineRoom = 3;

}  // namespace

// The value is trimmed here, so one made only of spaces becomes empty and counts as blank from
// then on. The label and the callback are moved into the members, so the body must read the
// members and not the parameters.
CopyableProductInfo::CopyableProductInfo(QString label, QString value, bool prominent, Copy copy,
                                         QWidget* parent)
    : QWidget(parent),
      m_label(std::move(label)),
      m_value(value.trimmed()),
      m_prominent(prominent),
      m_copy(std::move(copy)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Lets a layout ask heightForWidth(), since a narrow width breaks the text into more lines.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setToolTip(u"Clique para copiar"_s);
  // Read as its label and value; one that copies is a button the keys and a reader press.
  const QString read = m_label + u' ' + shownValue();
  if (copyable()) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    delmora::setAccessibleLook(this, delmora::AccessibleLook::button([this] { this->copy(); }));
    setAccessibleName(read);
  } else {
    // The text is captured by value, which stays right because the label and value don't change
    // after construction.
    delmora::setAccessibleLook(this, delmora::AccessibleLook::text([read] { return read; }));
  }
}

// Hands over m_value and not shownValue(), so the dash that stands for a blank is never copied.
// The callback is tested too, as calling an empty std::function throws.
void CopyableProductInfo::copy() const {
  if (copyable() && m_copy) m_copy(m_label, m_value);
}

QString CopyableProductInfo::shownValue() const {
  return m_value.isEmpty() ? u"-"_s : m_value;
}

// The trailing space belongs to the prefix, so its width is measured with it and the value starts
// right after the gap.
QString CopyableProductInfo::prefix() const {
  return m_prominent ? QString() : m_label + u' ';
}

QFont CopyableProductInfo::prefixFont() const {
  return Theme::of(this).text.bodyMedium.font(600);
}

QFont CopyableProductInfo::valueFont() const {
  const Theme& theme = Theme::of(this);
  return m_prominent ? theme.text.titleMedium.font(700) : theme.text.bodyMedium.font(700);
}

// Uses the taller of the two fonts, so a line with both parts and one with the value alone are
// equally high. heightForWidth() and paintEvent() both step by this number.
int CopyableProductInfo::lineHeight() const {
  return std::max(QFontMetrics(prefixFont()).lineSpacing(),
                  QFontMetrics(valueFont()).lineSpacing()) +
         kUnderlineRoom;
}

// Breaks prefix and value as one string, then splits each line back into its two parts, because
// they are drawn in different fonts. A prominent widget has an empty prefix, so its lines hold
// only the value.
QList<CopyableProductInfo::Line> CopyableProductInfo::layoutLines(int width) const {
  QList<Line> lines;
  // Without any width there are no lines, so heightForWidth() gives 0.
  if (width <= 0) return lines;
  const QString lead = prefix();
  const QString all = lead + shownValue();
  for (const ClampedLine& line :
       clampedLines(all, valueFont(), m_prominent ? 4 : 2, width, int(lead.size()), prefixFont())) {
    // Counts how many characters of this line still belong to the prefix. With the prefix "EAN "
    // (4 characters), a line starting at 0 has 4 of them, and one starting at 10 gives -6, clamped
    // to 0, so it is all value. The upper bound covers a prefix longer than the line.
    const int leadLength = std::clamp(int(lead.size()) - line.start, 0, int(line.text.size()));
    Line shown{line.text.left(leadLength), line.text.mid(leadLength).trimmed()};
    if (line.cut) {
      // Only the value is shortened, so it must fit in what the prefix leaves of the width.
      const int room = width - QFontMetrics(prefixFont()).horizontalAdvance(shown.prefix);
      shown.value = QFontMetrics(valueFont()).elidedText(shown.value, Qt::ElideRight, room);
    }
    lines << shown;
  }
  return lines;
}

QStringList CopyableProductInfo::linesAt(int width) const {
  QStringList texts;
  for (const Line& line : layoutLines(width)) texts << line.prefix + line.value;
  return texts;
}

int CopyableProductInfo::heightForWidth(int width) const {
  return int(layoutLines(width).size()) * lineHeight();
}

// The size of the whole text on a single line, with one pixel of slack over the two measured
// parts.
QSize CopyableProductInfo::sizeHint() const {
  const int width = QFontMetrics(prefixFont()).horizontalAdvance(prefix()) +
                    QFontMetrics(valueFont()).horizontalAdvance(shownValue()) + 1;
  return {width, lineHeight()};
}

// One letter and an ellipsis, so a layout may squeeze the widget far below its hint and let the
// text wrap.
QSize CopyableProductInfo::minimumSizeHint() const {
  return {QFontMetrics(valueFont()).horizontalAdvance(u"M\u2026"_s), lineHeight()};
}

// New theme fonts change the size as well as the look, so the layout has to ask for the size again
// before the repaint is enough. The event still goes on to QWidget.
bool CopyableProductInfo::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    updateGeometry();
    update();
  }
  return QWidget::event(event);
}

void CopyableProductInfo::paintEvent(QPaintEvent*) {
  const AppDelmoraColors p = paletteAt(this);
  const QFont leadFont = prefixFont(), shownFont = valueFont();
  const QFontMetrics leadMetrics(leadFont), valueMetrics(shownFont);
  const int height = lineHeight();
  // Both fonts share the larger ascent, which puts prefix and value on one baseline even where
  // their sizes differ.
  const int ascent = std::max(leadMetrics.ascent(), valueMetrics.ascent());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  int top = 0;
  for (const Line& line : layoutLines(width())) {
    const int baseline = top + ascent;
    int x = 0;
    if (!line.prefix.isEmpty()) {
      painter.setFont(leadFont);
      painter.setPen(p.textMuted);
      painter.drawText(x, baseline, line.prefix);
      // Moves the value past the prefix; on a line without a prefix x stays 0 and the value starts
      // at the left edge.
      x += leadMetrics.horizontalAdvance(line.prefix);
    }
    if (!line.value.isEmpty()) {
      painter.setFont(shownFont);
      painter.setPen(p.textPrimary);
      painter.drawText(x, baseline, line.value);
      const qreal underline = baseline + 2.5;
      painter.setPen(QPen(withOpacity(delmora::kBrandSeed, kUnderlineOpacity), 1.2));
      painter.drawLine(QPointF(x, underline),
                       QPointF(x + valueMetrics.horizontalAdvance(line.value), underline));
    }
    top += height;
  }
  if (hasFocus()) delmora::paintFocusRing(painter, QRectF(rect()), 4, delmora::kBrandSeed);
}

// Acts on the release and only inside the widget, so dragging out before letting go cancels the
// copy.
void CopyableProductInfo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) copy();
  QWidget::mouseReleaseEvent(event);
}

// Return and Enter are separate keys in Qt, the latter on the keypad. A handled key is not passed
// to QWidget, which would ignore it and let it travel on to the parent.
void CopyableProductInfo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    copy();
    return;
  }
  QWidget::keyPressEvent(event);
}

ProductHistoryHeader::ProductHistoryHeader(const ProductIntegration& product, bool compact,
                                           CopyableProductInfo::Copy copy, QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surface, 8), parent) {
  setObjectName(u"productHistoryHeader"_s);
  auto* column = new QVBoxLayout(this);
  const int pad = compact ? 12 : 16;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(compact ? 8 : 10);
  column->addWidget(new CopyableProductInfo(u"Descricao"_s, product.description, true, copy));
  // Created without a parent; adding it to the column below makes the header its owner.
  auto* codes = new QWidget;
  auto* wrap = new WrapLayout(compact ? 14 : 18, 6, codes);
  wrap->setContentsMargins(0, 0, 0, 0);
  // The order here is the order in the wrapping row. A blank code still gets a widget, which shows
  // a dash.
  const std::pair<QString, QString> values[] = {{u"Codigo interno"_s, product.code},
                                                {u"EAN"_s, product.ean},
                                                {u"Barras"_s, product.barcode},
                                                {u"NCM"_s, product.ncm},
                                                {u"Filial"_s, product.branch}};
  for (const auto& [label, value] : values)
    wrap->addWidget(new CopyableProductInfo(label, value, false, copy));
  column->addWidget(codes);
}

// The search is recursive, so it finds the description, a direct child, as well as the codes
// inside their own container.
QList<CopyableProductInfo*> ProductHistoryHeader::infos() const {
  return findChildren<CopyableProductInfo*>();
}
