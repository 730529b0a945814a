/*
 * Draws the small controls of the ICMS editors' rows and places them on a line. The text field,
 * summary and icon button paint their own boxes with one shared corner radius, reading the palette
 * at each paint. The text field also leaves its text to QLineEdit, so applyLook() must copy
 * colours and font into the widget whenever the theme or enabled state changes. placeLine() is a
 * plain calculation and not a QLayout: call it again when the line's size or the hidden pieces
 * change.
 */
#include "app/features/settings/view/settings_compact_fields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "app/widgets/text_binding.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// CstProfileSummary::sizeHint() in the header repeats this 30 as a literal, so change the two
// together.
constexpr int kHeight = 30;
constexpr qreal kCompactFieldRadius = 6;

QFont smallBold(const QWidget* w) {
  return fontAt(Theme::of(w).text.bodySmall, 12, 700);
}

}  // namespace

CompactTextField::CompactTextField(TextModel& text, Spec spec, QWidget* parent)
    : QLineEdit(parent) {
  setFixedHeight(kHeight);
  // paintEvent() draws the outline, so the built-in frame is off, and the margins of 8 keep the
  // text clear of it.
  setFrame(false);
  setTextMargins(8, 0, 8, 0);
  setAccessibleName(spec.accessibleName);
  setPlaceholderText(spec.hint);
  setMaxLength(spec.maxLength);
  if (spec.digitsOnly) {
    // The whole text must match, and `*` also accepts an empty field: "" and "5102" pass, "51a"
    // does not. The validator checks what is typed or pasted, not text set by code.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this));
    setInputMethodHints(Qt::ImhDigitsOnly);
  }
  // Bound last, when the length limit and validator are already in place.
  bindTextModel(this, &text);
  applyLook();
}

// A repeated value returns at once, so callers can pass the state at every render. The focus
// policy changes with it, so that Tab and clicks pass over a disabled field.
void CompactTextField::setFieldEnabled(bool enabled) {
  if (isEnabled() == enabled) return;
  setEnabled(enabled);
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  applyLook();
}

bool CompactTextField::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) applyLook();
  // The outline's colour and width depend on focus, so both changes need a repaint.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return QLineEdit::event(event);
}

void CompactTextField::applyLook() {
  const AppDelmoraColors p = paletteAt(this);
  QPalette colors = palette();
  // QLineEdit would otherwise fill its background over the box that paintEvent() has just drawn.
  colors.setColor(QPalette::Base, Qt::transparent);
  colors.setColor(QPalette::Text, p.textPrimary);
  // Must follow the line above, which sets the text colour for all groups, the disabled one
  // included.
  colors.setColor(QPalette::Disabled, QPalette::Text, p.disabledText);
  colors.setColor(QPalette::PlaceholderText, p.textMuted);
  setPalette(colors);
  if (font() != smallBold(this)) setFont(smallBold(this));
}

// Draws the box first, then lets QLineEdit draw text and cursor over it. The inner block ends the
// painter before the base class opens its own, as a widget takes one active painter at a time.
void CompactTextField::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppDelmoraColors p = paletteAt(this);
    const bool focused = hasFocus() && isEnabled();
    const qreal width = focused ? 1.5 : 1;
    // A pen is centred on its path, so the box is inset by half the pen's width. Focused, that is
    // 0.75 a side, and the 1.5 outline stays within the widget.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(focused ? Theme::of(this).colors.primary : p.border, width));
    painter.setBrush(isEnabled() ? p.surface : p.disabledFill);
    painter.drawRoundedRect(box, kCompactFieldRadius, kCompactFieldRadius);
  }
  QLineEdit::paintEvent(event);
}

delmora::DDropdown* makeCompactDropdown(const QString& accessibleName,
                                        QList<delmora::DDropdownItem> items, QWidget* parent) {
  auto* dropdown = new delmora::DDropdown(parent);
  dropdown->setItems(std::move(items));
  dropdown->setAccessibleName(accessibleName);
  dropdown->field()->setAccessibleName(accessibleName);
  // Name and height go to the inner field as well as the drop-down around it, so the two agree.
  dropdown->field()->setFixedHeight(kHeight);
  dropdown->setFixedHeight(kHeight);
  return dropdown;
}

CstProfileSummary::CstProfileSummary(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAccessibleName(u"Lista de CSTs"_s);
}

void CstProfileSummary::setSummary(const QString& profile, const QStringList& codes) {
  // Profile "A" with codes 00 and 20 gives "A: 00, 20"; with no codes it ends after the colon and
  // space. An unchanged text returns early without a repaint.
  QString text = profile + u": "_s + codes.join(u", "_s);
  if (text == m_text) return;
  m_text = std::move(text);
  // The painted line may be cut short, so the full text stays available in the description and
  // tooltip.
  setAccessibleDescription(m_text);
  setToolTip(m_text);
  update();
}

void CstProfileSummary::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.inputFill);
  painter.drawRoundedRect(box, kCompactFieldRadius, kCompactFieldRadius);
  const QFont font = smallBold(this);
  painter.setFont(font);
  painter.setPen(p.textSecondary);
  // At a width of 160, the box is 159 wide and the text gets 143; longer text ends in an ellipsis.
  const QRectF textBox = box.adjusted(8, 0, -8, 0);
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, textBox.width()));
}

CompactIconButton::CompactIconButton(QStringView icon, const QString& tooltip, QWidget* parent)
    : DSquareIconButton(icon, tooltip, kHeight, parent) {}

// When not enabled, the passed action is dropped and any earlier one cleared, so enabling again
// needs the action passed anew.
void CompactIconButton::setEnabledAction(bool enabled, std::function<void()> action) {
  if (enabled)
    setAction(std::move(action));
  else
    clearAction();
}

// The base class's painting is not called, so feedback layer, icon and focus ring are all drawn
// here, in that order. An opacity of 0 skips the layer.
void CompactIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  const QColor color = actionable() ? Theme::of(this).colors.primary : p.disabledText;
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (const qreal layer = feedbackOpacity(0.14, 0.08); layer > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(delmora::withOpacity(color, layer));
    painter.drawRoundedRect(box, kCompactFieldRadius, kCompactFieldRadius);
  }
  delmora::Icons::paint(painter, m_icon, box, 18, color);
  if (hasFocus()) delmora::paintFocusRing(painter, QRectF(rect()), kCompactFieldRadius, color);
}

QWidget* makeCompactTableHeader(const QList<CompactTableColumn>& columns, QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setFixedHeight(26);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const CompactTableColumn& column : columns) {
    auto* label = new ThemedLabel(column.label, [](const QWidget* w) {
      return TextLook{smallBold(w), paletteAt(w).textSecondary};
    });
    if (column.width > 0) label->setFixedWidth(column.width);
    // Only columns without a width stretch. Rows placed by placeLine() line up with this header
    // when they use the same widths and a gap of 6.
    row->addWidget(label, column.width > 0 ? 0 : 1);
  }
  return header;
}

// Starts empty; the caller sets the number.
ThemedLabel* makeRowPosition(QWidget* parent) {
  return new ThemedLabel(
      {},
      [](const QWidget* w) {
        return TextLook{smallBold(w), paletteAt(w).textMuted};
      },
      parent);
}

void placeLine(const QList<LinePiece>& pieces, const QRect& line, int gap) {
  int fixed = 0, shares = 0, shown = 0;
  for (const LinePiece& piece : pieces) {
    // isHidden() is true only for widgets hidden explicitly, so pieces are still counted before
    // their window is first shown.
    if (piece.widget->isHidden()) continue;
    ++shown;
    piece.width > 0 ? fixed += piece.width : ++shares;
  }
  // On a line too narrow the rest stops at 0: shares shrink to nothing while fixed pieces keep
  // their width and may run past the end.
  const int rest = std::max(line.width() - fixed - gap * std::max(shown - 1, 0), 0);
  int x = line.x();
  for (const LinePiece& piece : pieces) {
    if (piece.widget->isHidden()) continue;
    const int width = piece.width > 0 ? piece.width : rest / std::max(shares, 1);
    // A fixed height holds over the preferred one, so fields of one line share their middle.
    const int wanted = std::clamp(piece.widget->sizeHint().height(), piece.widget->minimumHeight(),
                                  piece.widget->maximumHeight());
    const int height = std::min(wanted, line.height());
    piece.widget->setGeometry(x, line.y() + (line.height() - height) / 2, width, height);
    x += width + gap;
  }
}
