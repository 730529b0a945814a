/*
 * Builds one price row and the header row of the pricing grid, both laid out by hand from the same
 * column widths and padding. New content and a set of fonts and colours go into a row together;
 * its texts are worked out then and kept, and painting only reads them. The tick box, status dot
 * and approval button are real child widgets, while the other cells are drawn. Measuring, hit
 * testing, painting and the selectable label share the same column helpers, so a change to one of
 * those helpers moves them together. Clicks go out through the callbacks given at construction.
 */
#include "app/features/pricing/view/pricing_grid_row.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolTip>

#include "app/features/pricing/model/pricing_texts.h"
#include "app/features/pricing/view/pricing_status_color.h"
#include "app/helpers/date_text.h"
#include "app/widgets/check_box_palette.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// Kept free on both sides of a cell, so the texts of two neighbouring columns stay at least 12
// pixels apart.
constexpr int kCellPadding = 6;

int widthOf(PricingColumn column) {
  return kPricingColumnWidths[std::size_t(column)];
}

// Asked by the painted cells, the selectable label and the header titles alike, which keeps a
// title over its numbers.
bool rightAligned(PricingColumn column) {
  return column == PricingColumn::Previous || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

// These columns take the heavy font. Measuring for the ellipsis asks here too, since a text
// measured in the other font would be cut at the wrong place.
bool emphasised(PricingColumn column) {
  return column == PricingColumn::Product || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

// Takes the plain index so loops over the columns can ask directly. The three columns ruled out
// hold child widgets and have no entry filled in the row's texts.
bool isText(int column) {
  return column != int(PricingColumn::Select) && column != int(PricingColumn::Status) &&
         column != int(PricingColumn::Action);
}

// Adds up the widths before the column, starting from the grid's padding: Product starts at 17 +
// 42 = 59 and Ean at 59 + 300 = 359.
int leftOf(PricingColumn column) {
  int x = kPricingGridPadding;
  for (int i = 0; i < int(column); ++i) x += kPricingColumnWidths[std::size_t(i)];
  return x;
}

// Places `content` in its column of a row `height` high: a text fills the column less its
// padding, anything else keeps its size, centred or at the start. Rows and the header are laid
// out by hand, every child at a fixed place and size, so a new text or a shown button never
// sets off a relayout of the grid (which, over hundreds of rows, costs more than the texts).
void place(QWidget* content, PricingColumn column, int height, bool centred) {
  // The status dot, 24 by 24 in a column 70 wide starting at 1379, lands at 1379 + (70 - 24) / 2 =
  // 1402 and, in a row 42 high, at 9 from the top.
  const int x = leftOf(column);
  const int room = widthOf(column) - 2 * kCellPadding;
  // Widgets without a size hint keep the fixed size they were made with.
  const QSize hint = content->sizeHint().isValid() ? content->sizeHint() : content->size();
  // Bounded so that a large size hint cannot reach into the next column or past the row's height.
  QSize size = hint.boundedTo(QSize(room, height));
  if (qobject_cast<QLabel*>(content)) size = QSize(room, height);
  const int left = centred ? x + (widthOf(column) - size.width()) / 2 : x + kCellPadding;
  content->setGeometry(left, (height - size.height()) / 2, size.width(), size.height());
  content->setFixedSize(size);
}

// A small dot in the status colour with a soft glow of the same colour.
class PricingStatusBadge final : public QWidget {
 public:
  PricingStatusBadge() { setFixedSize(24, 24); }
  void setStatus(const QString& status, const QColor& color) {
    // A reused row often gets the status it already shows, and then nothing is repainted. The
    // tooltip check lets the first call through even when its values equal the members' initial
    // ones.
    if (status == m_status && color == m_color && !toolTip().isEmpty()) return;
    m_status = status;
    m_color = color;
    setToolTip(pricingStatusLabel(status));
    setAccessibleName(pricingStatusLabel(status));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color;
    const QPointF centre = QRectF(rect()).center();
    // The glow fades to nothing at radius 11, which fits inside the 24 pixel square with one pixel
    // to spare on each side.
    QRadialGradient glow(centre, 11);
    glow.setColorAt(0, delmora::withOpacity(color, 0.45));
    glow.setColorAt(1, delmora::withOpacity(color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 11, 11);
    // The solid dot comes after the glow, or the glow would tint it.
    painter.setBrush(color);
    painter.drawEllipse(centre, 5, 5);
  }

 private:
  QString m_status;
  QColor m_color;
};

// Applied when a text is read, not when it is stored, so the stored text stays empty and the dash
// reaches painting, tooltip and selection alike.
QString orDash(const QString& text) {
  return text.isEmpty() ? u"-"_s : text;
}

}  // namespace

PricingApproveButton::PricingApproveButton(QWidget* parent) : DPressable(parent) {
  setFixedSize(108, 28);
  // Sets the first tooltip and accessible name; the flag is already false here, so only the empty
  // tooltip gets this call past the early return.
  setApproving(false);
}

void PricingApproveButton::setApproving(bool approving) {
  // Skips the work when a render repeats the same state.
  if (approving == m_approving && !toolTip().isEmpty()) return;
  m_approving = approving;
  setToolTip(approving ? u"Aprovando preco"_s : u"Aprovar preco"_s);
  setAccessibleName(toolTip());
  refresh();
  update();
}

// The button keeps its own copy of the look, so it has to be handed a new one whenever the row's
// look changes.
void PricingApproveButton::setLook(const PricingRowLook& look) {
  m_look = look;
  update();
}

// Follows loading(), not the flag alone, so the dots also show while the button itself is busy and
// no render has yet marked the approval as running.
QString PricingApproveButton::label() const {
  return loading() ? u"..."_s : u"Aprovar"_s;
}

void PricingApproveButton::paintEvent(QPaintEvent*) {
  constexpr qreal kRadius = 6, kIcon = 16, kGap = 6;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(m_look.brand);
  painter.drawRoundedRect(box, kRadius, kRadius);
  // Laid over the brand fill but under the icon and text, so feedback changes the background and
  // leaves the label at full strength.
  if (const qreal layer = feedbackOpacity(0.16, 0.10); layer > 0) {
    painter.setBrush(delmora::withOpacity(m_look.onBrand, layer));
    painter.drawRoundedRect(box, kRadius, kRadius);
  }
  const QFont& font = m_look.button;
  const QString text = label();
  // Icon, gap and text are centred as one block. With a text 50 wide the block is 16 + 6 + 50 =
  // 72, so it starts at (108 - 72) / 2 = 18 and the text at 40. The shorter "..." is measured anew
  // and stays centred.
  const qreal content = kIcon + kGap + QFontMetricsF(font).horizontalAdvance(text);
  const qreal x = box.left() + (box.width() - content) / 2;
  const QRectF mark(x, box.center().y() - kIcon / 2, kIcon, kIcon);
  if (loading())
    delmora::paintSpinner(painter, mark.adjusted(1, 1, -1, -1), m_look.onBrand, 2, spinnerPhase());
  else
    delmora::Icons::paint(painter, delmora::icon::checkCircle, mark, kIcon, m_look.onBrand);
  painter.setFont(font);
  painter.setPen(m_look.onBrand);
  // The rectangle is as wide as the whole block, 22 more than the text needs. Left alignment keeps
  // the text beside the icon, and the spare width avoids clipping from rounding.
  painter.drawText(QRectF(x + kIcon + kGap, box.top(), content, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
  // Drawn inside the button, as a widget cannot paint past its own edge; the radius shrinks by the
  // same 3 pixels so the corners stay parallel.
  if (hasFocus())
    delmora::paintFocusRing(painter, box.adjusted(3, 3, -3, -3), kRadius - 3, m_look.onBrand);
}

PricingGridRow::PricingGridRow(PricingRowActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setFixedHeight(kPricingRowHeight);
  // Runs through every column, so the tick box, badge and button pointers, which have no initial
  // value, are all set before the constructor ends.
  for (int i = 0; i < kPricingColumnCount; ++i) {
    const auto column = PricingColumn(i);
    if (column == PricingColumn::Select) {
      m_check = new QCheckBox(this);
      // Uses clicked, which setChecked() does not emit, so filling the row from new content never
      // reports a tick. The price is looked up at the time of the click, because a reused row may
      // have changed its price since construction.
      connect(m_check, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_content.price.awaitingReview() && m_actions.toggleSelected)
          m_actions.toggleSelected(m_content.price.id, ticked);
      });
      place(m_check, column, kPricingRowHeight, true);
    } else if (column == PricingColumn::Status) {
      m_badge = new PricingStatusBadge;
      // The badge's constructor takes no parent. Setting one here makes the row its owner and puts
      // it in the row's coordinates before it is placed.
      m_badge->setParent(this);
      place(m_badge, column, kPricingRowHeight, true);
    } else if (column == PricingColumn::Action) {
      m_approve = new PricingApproveButton(this);
      // The callback takes the price by value, so new content arriving in the row while the
      // approval runs does not change the price being approved.
      m_approve->setAction([this]() -> QCoro::Task<> {
        if (m_actions.approve) co_await m_actions.approve(m_content.price);
      });
      place(m_approve, column, kPricingRowHeight, false);
    }
  }
}

// Reads from the theme and palette in force at the given widget, so a context inside another theme
// scope gives that scope's fonts and colours.
PricingRowLook PricingRowLook::at(const QWidget* context) {
  const Theme& theme = Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  PricingRowLook look;
  look.regular = theme.text.bodySmall.font(700);
  look.heavy = theme.text.bodySmall.font(900);
  look.button = theme.text.labelMedium.font(700);
  look.primary = p.textPrimary;
  look.secondary = p.textSecondary;
  look.muted = p.textMuted;
  look.warning = p.warning;
  look.success = p.success;
  look.line = p.border;
  // Partly see-through, so a shaded row still lets some of the page's colour come through.
  look.shade = delmora::withOpacity(p.inputFill, 0.45);
  look.brand = theme.colors.primary;
  look.onBrand = theme.colors.onPrimary;
  return look;
}

// Replaces everything the row shows, so one row can serve any number of prices in turn. The texts
// are formatted here once, and repaints while scrolling only draw them.
void PricingGridRow::setContent(PricingRowContent content, const PricingRowLook& look) {
  m_content = std::move(content);
  m_look = look;
  // Refers to the stored price, as the parameter has been moved from by now.
  const PricingPriceReturn& price = m_content.price;
  const double delta = price.releasedPrice - price.previousPrice;
  m_texts[int(PricingColumn::Product)] =
      pricingProductLabel(price.productDescription, price.productCode);
  m_texts[int(PricingColumn::Ean)] = price.barcode;
  m_texts[int(PricingColumn::Branch)] = price.branchName;
  m_texts[int(PricingColumn::Group)] = m_content.groupLabel;
  m_texts[int(PricingColumn::Subgroup)] = m_content.subgroupLabel;
  m_texts[int(PricingColumn::Previous)] = money(price.previousPrice);
  m_texts[int(PricingColumn::Released)] = money(price.releasedPrice);
  // An unchanged price leaves the text empty and so shows "-" rather than a zero amount. From 10
  // to 12.5 the difference is 2.5, and from 10 to 9 it is -1.
  m_texts[int(PricingColumn::Delta)] = delta == 0 ? QString() : money(delta);
  m_texts[int(PricingColumn::Returned)] =
      price.returnedAt ? formatDateTimeShort(price.returnedAt->toLocalTime()) : QString();
  // The label still holds a text of the former price. Hiding it and clearing its column makes
  // painting draw that cell again; the label itself is kept for the next press.
  if (m_selectable) m_selectable->hide();
  m_selectableColumn.reset();

  const bool awaiting = price.awaitingReview();
  m_check->setChecked(m_content.selected);
  m_check->setEnabled(awaiting);
  // The cast is sound because the constructor puts nothing but this badge type in the member,
  // which the header can only declare as a plain widget since the type is local here.
  static_cast<PricingStatusBadge*>(m_badge)->setStatus(
      price.status, pricingStatusIndicatorColor(price.status, m_look.success, m_look.secondary));
  m_approve->setLook(m_look);
  // Hiding the button causes no layout work, as the row has no layout and the button keeps its
  // fixed place.
  m_approve->setVisible(awaiting);
  m_approve->setApproving(m_content.approving);
  update();
}

// Shared by painting and the selectable label, so a text keeps its colour when it is pressed.
QColor PricingGridRow::cellColor(PricingColumn column) const {
  if (column == PricingColumn::Delta) {
    const double delta = m_content.price.releasedPrice - m_content.price.previousPrice;
    // Up is a warning to the shop, down a gain to its customers.
    if (delta == 0) return m_look.muted;
    return delta > 0 ? m_look.warning : m_look.success;
  }
  return emphasised(column) ? m_look.primary : m_look.secondary;
}

// The text area of a column over the row's full height. Product covers x from 65 to 352, its 300
// less 6 on either side.
QRect PricingGridRow::cellRect(PricingColumn column) const {
  return QRect(leftOf(column) + kCellPadding, 0, widthOf(column) - 2 * kCellPadding, height());
}

// Points in the padding between columns belong to none of them: between Product, ending at 352,
// and Ean, starting at 365, a press or a tooltip finds no text.
std::optional<PricingColumn> PricingGridRow::textColumnAt(QPoint point) const {
  for (int i = 0; i < kPricingColumnCount; ++i)
    if (isText(i) && cellRect(PricingColumn(i)).contains(point)) return PricingColumn(i);
  return std::nullopt;
}

void PricingGridRow::mousePressEvent(QMouseEvent* event) {
  const std::optional<PricingColumn> column = textColumnAt(event->position().toPoint());
  // Other buttons, and presses outside a text, get the default handling, which leaves them to the
  // parent widget.
  if (!column || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The pressed text turns into a selectable label of its own, which takes this press (and the
  // drag that follows) as if it had been there all along; the rest of the row stays painted.
  if (!m_selectable) {
    m_selectable = new QLabel(this);
    m_selectable->setObjectName(u"pricingSelectableCell"_s);
    m_selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  const bool strong = emphasised(*column);
  m_selectable->setFont(strong ? m_look.heavy : m_look.regular);
  QPalette colors = m_selectable->palette();
  colors.setColor(QPalette::WindowText, cellColor(*column));
  m_selectable->setPalette(colors);
  // Font, colour, alignment and rectangle match the painted cell, so the text does not jump when
  // the label takes over.
  m_selectable->setAlignment((rightAligned(*column) ? Qt::AlignRight : Qt::AlignLeft) |
                             Qt::AlignVCenter);
  // Takes the full text, not the one cut with an ellipsis, so a selection can reach the end.
  m_selectable->setText(cellText(*column));
  m_selectable->setGeometry(cellRect(*column));
  // Painting skips this column from now on; otherwise the drawn text would show through behind the
  // label.
  m_selectableColumn = column;
  m_selectable->show();
  m_selectable->raise();
  // The position is mapped into the label, so the selection starts at the character under the
  // pointer. The label has its text and place by now, which that mapping relies on.
  QMouseEvent forwarded(event->type(), m_selectable->mapFrom(this, event->position()),
                        event->globalPosition(), event->button(), event->buttons(),
                        event->modifiers());
  QCoreApplication::sendEvent(m_selectable, &forwarded);
}

QString PricingGridRow::cellText(PricingColumn column) const {
  return isText(int(column)) ? orDash(m_texts[int(column)]) : QString();
}

// Asks isHidden(), not isVisible(), so the answer depends on the label's own state and holds even
// while the row itself is not on screen.
QLabel* PricingGridRow::selectableCell() const {
  return m_selectable && !m_selectable->isHidden() ? m_selectable : nullptr;
}

QColor PricingGridRow::fill() const {
  if (m_content.even) return Qt::transparent;
  return m_look.shade;
}

void PricingGridRow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), fill());
  // One pixel along the top edge, painted after the fill so the shading does not cover it.
  painter.fillRect(QRect(0, 0, width(), 1), m_look.line);
  // The texts are drawn, not labels: hundreds of rows of labels cost more to refill than the
  // screen's frame allows (only the rows in view are painted at all).
  for (int i = 0; i < kPricingColumnCount; ++i) {
    const auto column = PricingColumn(i);
    // With no label showing the optional is empty and equals no column, so every text column is
    // drawn.
    if (!isText(i) || column == m_selectableColumn) continue;
    const QRect cell = cellRect(column);
    // Cells outside the part to repaint are passed over before their text is measured, the costly
    // step here.
    if (!event->rect().intersects(cell)) continue;
    const QFont& font = emphasised(column) ? m_look.heavy : m_look.regular;
    painter.setFont(font);
    painter.setPen(cellColor(column));
    painter.drawText(cell,
                     (rightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(cellText(column), Qt::ElideRight, cell.width()));
  }
}

// Measures with the font and width that painting uses, so the tooltip and the ellipsis agree. In
// Product, 288 pixels wide, a text of 288 still fits and one of 289 is cut.
bool PricingGridRow::elided(PricingColumn column) const {
  const QFont& font = emphasised(column) ? m_look.heavy : m_look.regular;
  return QFontMetrics(font).horizontalAdvance(cellText(column)) > cellRect(column).width();
}

bool PricingGridRow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // A text cut with an ellipsis shows whole in its tooltip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<PricingColumn> column = textColumnAt(help->pos());
    if (column && elided(*column))
      QToolTip::showText(help->globalPos(), cellText(*column), this, cellRect(*column));
    else
      QToolTip::hideText();
    // The event counts as handled even when no text is cut, so the default handling does not
    // follow.
    return true;
  }
  // The look came with the last content, so on a theme change the row fetches a new one itself
  // instead of waiting for the next render. The stored texts hold no colours or fonts and stay as
  // they are.
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    m_check->setPalette(checkBoxPalette(m_check->palette(), paletteAt(this)));
    m_look = PricingRowLook::at(this);
    m_approve->setLook(m_look);
    update();
  }
  return QWidget::event(event);
}

PricingGridHeader::PricingGridHeader(std::function<void(bool)> toggleAllVisible, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(kPricingHeaderHeight);
  // In the order of PricingColumn, since the loop below uses the same index for title and column.
  // The empty first entry stands for the tick box.
  static const QString titles[kPricingColumnCount] = {
      QString(),     u"Produto"_s,  u"EAN"_s,  u"Filial"_s,    u"Grupo"_s,  u"Subgrupo"_s,
      u"Anterior"_s, u"Liberado"_s, u"Dif."_s, u"Retornado"_s, u"Status"_s, u"Acao"_s};
  m_check = new QCheckBox(this);
  m_check->setObjectName(u"pricingSelectAll"_s);
  // Only a user's click is reported. The state set from outside does not emit clicked, so it
  // cannot call back and toggle the selection again.
  connect(m_check, &QCheckBox::clicked, this, std::move(toggleAllVisible));
  place(m_check, PricingColumn::Select, kPricingHeaderHeight, true);
  for (int i = 1; i < kPricingColumnCount; ++i) {
    const auto column = PricingColumn(i);
    auto* title = new QLabel(titles[i], this);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Titles follow their cells: to the right over the prices, centred over the status dot, and to
    // the left elsewhere.
    const Qt::Alignment horizontal = rightAligned(column)              ? Qt::AlignRight
                                     : column == PricingColumn::Status ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
    title->setAlignment(horizontal | Qt::AlignVCenter);
    m_titles.append(title);
    place(title, column, kPricingHeaderHeight, false);
  }
}

void PricingGridHeader::setAllVisibleSelected(bool ticked) {
  m_check->setChecked(ticked);
}

QStringList PricingGridHeader::titles() const {
  QStringList texts;
  for (const QLabel* title : m_titles) texts << title->text();
  return texts;
}

void PricingGridHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteAt(this).surfaceRaised);
}

// The constructor gives the titles no font or colour; both are set here and again on each later
// theme change.
bool PricingGridHeader::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    const AppDelmoraColors p = paletteAt(this);
    m_check->setPalette(checkBoxPalette(m_check->palette(), p));
    const QFont font = Theme::of(this).text.labelSmall.font(800);
    for (QLabel* title : std::as_const(m_titles)) {
      title->setFont(font);
      QPalette colors = title->palette();
      colors.setColor(QPalette::WindowText, p.textSecondary);
      title->setPalette(colors);
      // Cut with an ellipsis should a title outgrow its column in another type size.
      const int room = title->parentWidget()->width() - 2 * kCellPadding;
      title->setToolTip(QFontMetrics(font).horizontalAdvance(title->text()) > room ? title->text()
                                                                                   : QString());
    }
  }
  return QWidget::event(event);
}
