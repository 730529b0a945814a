/*
 * Paints the cells of the products table straight from the model, without a widget per row. Each
 * delegate takes the product from the index, and they all share productRowLook, so a row's
 * background runs evenly through its columns. The model's wide flag chooses between one elided
 * line and the richer cell with wrapped description, code line and tax chips. The geometry of the
 * wide identity cell is computed by helpers that both painting and tooltips call, so a tooltip
 * answers for the chip that was drawn there. Text is measured and drawn through the delegate's
 * shared texts object.
 */
#include "app/features/products/view/product_table_delegates.h"

#include <QAbstractItemView>
#include <QPainter>
#include <array>

#include "app/features/products/model/product_cell_texts.h"
#include "app/features/products/model/product_integration.h"
#include "app/features/products/view/product_row_marks.h"
#include "app/features/products/view/return_topic_status.h"
#include "app/helpers/app_helpers.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// For products inactive in Trelmo: the first fades the cell's content, the second sets how
// strongly the input colour covers the card.
constexpr qreal kInactiveOpacity = 0.62, kInactiveFillStrength = 0.55;
constexpr int kRowPadY = 10, kLineGap = 4, kChipGap = 6, kChipMaxWidth = 360;
constexpr int kChipPadX = 8, kChipPadY = 4, kChipIcon = 13, kChipIconGap = 5;

// The cast is unchecked, so the index must be valid and come directly from a ProductsTableModel,
// not from a proxy placed over it.
const ProductsTableModel& tableOf(const QModelIndex& index) {
  return *static_cast<const ProductsTableModel*>(index.model());
}

QFont bodyFont(const QWidget* w, int weight) {
  return Theme::of(w).text.bodySmall.font(weight);
}

QFont chipFont(const QWidget* w, int weight) {
  return fontAt(Theme::of(w).text.bodySmall, 12, weight);
}

// Measured with the weight 700 font of the prefix. Row height, layout and painting all use this
// one value, so they agree.
int chipHeight(const QWidget* w) {
  return QFontMetrics(chipFont(w, 700)).height() + 2 * kChipPadY;
}

// One tax subject of a product: the value is its current description, shown in the chip, and the
// status is that of the return, which sets the colour.
struct TaxChip {
  QString label, value, status;
  QString prefix() const { return label + u": "_s; }
  // What the chip's colour says.
  QString statusLine() const { return prefix() + returnTopicStatusLabel(status); }
  QString toolTip() const { return statusLine() + u"\nCadastro atual: "_s + emptyAsDash(value); }
};

// The chips come in a fixed order, which chipRects keeps, so the same index names a chip and its
// rectangle.
std::array<TaxChip, 3> taxChips(const ProductIntegration& p) {
  // The status is trimmed, and an empty or blank one becomes "no_return", so the colour and label
  // lookups always get a non-empty key.
  const auto status = [](const QString& s) {
    const QString trimmed = s.trimmed();
    return trimmed.isEmpty() ? u"no_return"_s : trimmed;
  };
  return {TaxChip{u"ICMS"_s, p.icmsDescription, status(p.icmsReturnStatus)},
          TaxChip{u"PIS/COFINS"_s, p.pisCofinsDescription, status(p.pisCofinsReturnStatus)},
          TaxChip{u"IBS/CBS"_s, p.ibsCbsDescription, status(p.ibsCbsReturnStatus)}};
}

// The chips' rectangles along one line from `origin`, each at its natural width up to 360; when
// they do not fit `room`, the widest give way first, so short chips stay whole.
std::array<QRect, 3> chipRects(const std::array<TaxChip, 3>& chips, QPoint origin, int room,
                               const QWidget* w, ShapedTexts& texts) {
  // The same fonts, prefix and dash for an empty value as in paintTaxChip; a difference would make
  // chips too wide or cut their text.
  const QFont bold = chipFont(w, 700), regular = chipFont(w, 500);
  std::array<int, 3> widths{};
  for (std::size_t i = 0; i < chips.size(); ++i)
    widths[i] = std::min(kChipMaxWidth, 2 * kChipPadX + kChipIcon + kChipIconGap +
                                            texts.width(bold, chips[i].prefix()) +
                                            texts.width(regular, emptyAsDash(chips[i].value)));
  // Three chips have two gaps between them, which are taken off before the room is shared.
  int left = room - 2 * kChipGap;
  std::array<int, 3> order{0, 1, 2};
  // Sorts positions, not chips, from narrowest to widest, so what a short chip leaves unused
  // passes on to the wider ones.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return widths[a] < widths[b]; });
  for (std::size_t n = 0; n < order.size(); ++n) {
    // Each chip may take an equal part of what is left. With a room of 600 and widths 360, 300 and
    // 100, 588 is shared: the narrowest keeps 100 of its 196, then the others get 488 / 2 = 244
    // each.
    const int share = left / int(order.size() - n);
    int& width = widths[order[n]];
    // A room smaller than the gaps makes the share negative; the width then stops at 0.
    width = std::max(0, std::min(width, share));
    left -= width;
  }
  std::array<QRect, 3> rects;
  int x = origin.x();
  // Placed in the chips' own order again, not in the sorted one.
  for (std::size_t i = 0; i < chips.size(); ++i) {
    rects[i] = QRect(x, origin.y(), widths[i], chipHeight(w));
    x += widths[i] + kChipGap;
  }
  return rects;
}

void paintTaxChip(QPainter& painter, const QRect& box, const TaxChip& chip, const QWidget* w,
                  ShapedTexts& texts) {
  const QColor tint = returnTopicColor(w, chip.status);
  const AppDelmoraColors p = paletteAt(w);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withOpacity(tint, 0.42), 1));
  painter.setBrush(withOpacity(tint, 0.10));
  // Moving the edges in by half a pixel keeps the 1 wide outline inside the box and on whole
  // pixels.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The 1 makes up for QRect::center rounding down. In a box 24 high from 0 the centre is 11, so
  // the icon runs from 5.5 to 18.5, in the middle.
  const QRectF mark(box.left() + kChipPadX, box.center().y() + 1 - kChipIcon / 2.0, kChipIcon,
                    kChipIcon);
  delmora::Icons::paint(painter, icon::receiptLongOutlined, mark, kChipIcon, tint);
  painter.setPen(chip.status == kNoReturnStatus ? p.warning : p.textPrimary);
  const QFont bold = chipFont(w, 700), regular = chipFont(w, 500);
  QRect text(int(mark.right()) + kChipIconGap, box.top(), 0, box.height());
  // Ends the text 8 before the chip's right edge. Padding, icon and its gap take 34 in all, as in
  // chipRects: a prefix of 40 and a value of 100 make a chip of 174, which leaves exactly 140 for
  // text.
  text.setRight(box.right() - kChipPadX);
  painter.setFont(bold);
  // In a chip that had to shrink, the prefix takes the room first and the value gets what remains.
  const int prefixWidth = std::min(texts.width(bold, chip.prefix()), text.width());
  texts.drawElided(painter, QRect(text.left(), text.top(), prefixWidth, text.height()),
                   chip.prefix());
  painter.setFont(regular);
  texts.drawElided(painter, text.adjusted(prefixWidth, 0, 0, 0), emptyAsDash(chip.value));
  painter.restore();
}

// The "Inativo no Trelmo" badge.
ChipLook inactiveBadgeLook(const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  ChipLook look;
  look.font = Theme::of(w).text.labelSmall.font(700);
  look.fill = p.disabledFill;
  look.border = p.disabledFill;
  look.text = p.disabledText;
  look.iconColor = p.disabledText;
  look.icon = icon::visibilityOff.toString();
  look.padX = 7;
  return look;
}

// Where the wide identity's parts stand in `cell`: the lines of description, the code line
// and the chips, centred together in the row.
struct WideIdentity {
  QRect description, codes, chips;
  int descriptionLines = 1;
};

// Works out the places without painting. Painting and toolTipAt must both pass the same cell and
// gap, or the tooltips would drift away from the chips.
WideIdentity wideIdentityIn(const QRect& cell, const ProductIntegration& p, int gap,
                            const QWidget* w, ShapedTexts& texts) {
  const QRect room = cell.adjusted(0, kRowPadY, -gap, -kRowPadY);
  const QFont description = bodyFont(w, 700);
  const int line = QFontMetrics(description).lineSpacing();
  WideIdentity parts;
  // With a null painter this only measures and returns the number of lines used. The limit of 2 is
  // the one paintContent draws with.
  parts.descriptionLines = texts.drawWrapped(nullptr, description, room, p.description, 2);
  // The badge counts towards the line's height only for an inactive product, the only kind that
  // shows it.
  const int codes = std::max(QFontMetrics(bodyFont(w, 400)).height(),
                             p.activeInTrelmo ? 0 : chipSize(inactiveBadgeLook(w), {}).height());
  const int total = parts.descriptionLines * line + kLineGap + codes + kLineGap + chipHeight(w);
  // Centres the block by its real height: 62 of content in a room of 84 starts 11 down. Content
  // taller than the room starts at its top instead of above it.
  int y = room.top() + std::max(0, (room.height() - total) / 2);
  parts.description = QRect(room.left(), y, room.width(), parts.descriptionLines * line);
  y += parts.description.height() + kLineGap;
  parts.codes = QRect(room.left(), y, room.width(), codes);
  y += codes + kLineGap;
  parts.chips = QRect(room.left(), y, room.width(), chipHeight(w));
  return parts;
}

}  // namespace

// Builds the row's background in layers: the card or inactive fill, then hovering, then selection.
// An inactive row keeps its own fill when hovered and takes a lighter border tint than an active
// one.
RowLook productRowLook(const QModelIndex& index, const RowState& state, const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  const bool inactive = !tableOf(index).product(index.row()).activeInTrelmo;
  RowLook look;
  look.fill = p.card;
  if (inactive) {
    look.fill = colorOver(p.card, withOpacity(p.inputFill, kInactiveFillStrength));
    if (state.hovered) look.fill = colorOver(look.fill, withOpacity(p.border, 0.3));
    look.contentOpacity = kInactiveOpacity;
  } else if (state.hovered) {
    // The raised surface, which a light theme paints as white as the card, a shade over it.
    look.fill = colorOver(p.surfaceRaised, withOpacity(p.border, 0.35));
  }
  // Laid over last, so the brand tint shows on inactive and hovered rows too.
  if (state.selected) look.fill = colorOver(look.fill, withOpacity(p.brand, 0.10));
  look.line = p.border;
  look.lineEdge = Qt::BottomEdge;
  return look;
}

// Takes the tallest case, two description lines and the badge, because the grid gives all rows one
// height and does not measure each product.
int wideProductRowHeight(const QWidget* w) {
  const int description = 2 * QFontMetrics(bodyFont(w, 700)).lineSpacing();
  const int codes = std::max(QFontMetrics(bodyFont(w, 400)).height(),
                             chipSize(inactiveBadgeLook(w), {}).height());
  // With lines of 16, codes of 18 and chips of 22 the sum is 100, so 104 applies; with 20, 22 and
  // 26 it is 116 and the row grows.
  return std::max(104, 2 * kRowPadY + description + kLineGap + codes + kLineGap + chipHeight(w));
}

ProductIdentityDelegate::ProductIdentityDelegate(QAbstractItemView* view, int gap)
    : ListDelegate(productRowLook, view), m_gap(gap) {}

// Compact puts description and codes side by side on one line; wide stacks description, codes and
// chips where wideIdentityIn places them.
void ProductIdentityDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  const ProductsTableModel& model = tableOf(index);
  const ProductIntegration& p = model.product(index.row());
  const QWidget* w = view();
  const AppDelmoraColors palette = paletteAt(w);
  if (!model.wide()) {
    QRect room = option.rect.adjusted(0, 0, -m_gap, 0);
    if (!p.activeInTrelmo) {
      const QRectF mark(room.left(), room.center().y() + 1 - 7, 14, 14);
      delmora::Icons::paint(painter, icon::visibilityOff, mark, 14, palette.disabledText);
      // The text starts after the 14 wide icon and a space of 6, so an inactive product has 20
      // less for its words.
      room.setLeft(room.left() + 14 + 6);
    }
    // The description gets five eighths, multiplied before dividing so the whole-number division
    // loses less. A room of 424 gives it 261 and leaves 157 for the codes after the space of 6.
    const int descriptionWidth = (room.width() - 6) * 5 / 8;
    painter.setFont(bodyFont(w, 700));
    painter.setPen(palette.textPrimary);
    texts().drawElided(painter, QRect(room.left(), room.top(), descriptionWidth, room.height()),
                       p.description);
    painter.setFont(bodyFont(w, 400));
    painter.setPen(palette.textSecondary);
    texts().drawElided(painter, room.adjusted(descriptionWidth + 6, 0, 0, 0),
                       productShortCodeLine(p));
    return;
  }
  const WideIdentity parts = wideIdentityIn(option.rect, p, m_gap, w, texts());
  painter.setPen(palette.textPrimary);
  texts().drawWrapped(&painter, bodyFont(w, 700), parts.description, p.description, 2);
  QRect codes = parts.codes;
  if (!p.activeInTrelmo) {
    const ChipLook badge = inactiveBadgeLook(w);
    const QString text = u"Inativo no Trelmo"_s;
    // The badge is held to the width of the code line.
    const QSize size = chipSize(badge, text, codes.width(), &texts());
    paintChip(painter,
              QRect(QPoint(codes.left(), codes.center().y() - size.height() / 2 + 1), size), badge,
              text, &texts());
    // The codes begin 8 after the badge and are elided in what remains.
    codes.setLeft(codes.left() + size.width() + 8);
  }
  painter.setFont(bodyFont(w, 400));
  painter.setPen(palette.textSecondary);
  texts().drawElided(painter, codes, productCodeLine(p));
  const std::array<TaxChip, 3> chips = taxChips(p);
  const std::array<QRect, 3> rects =
      chipRects(chips, parts.chips.topLeft(), parts.chips.width(), w, texts());
  for (std::size_t i = 0; i < chips.size(); ++i)
    paintTaxChip(painter, rects[i], chips[i], w, texts());
}

// A chip under the pointer answers with its own status and value. Elsewhere in the cell, and
// everywhere in compact, the base class decides.
QString ProductIdentityDelegate::toolTipAt(const QStyleOptionViewItem& option,
                                           const QModelIndex& index, QPoint point) const {
  const ProductsTableModel& model = tableOf(index);
  if (model.wide()) {
    const ProductIntegration& p = model.product(index.row());
    const WideIdentity parts = wideIdentityIn(option.rect, p, m_gap, view(), texts());
    const std::array<TaxChip, 3> chips = taxChips(p);
    const std::array<QRect, 3> rects =
        chipRects(chips, parts.chips.topLeft(), parts.chips.width(), view(), texts());
    for (std::size_t i = 0; i < chips.size(); ++i)
      if (rects[i].contains(point)) return chips[i].toolTip();
  }
  return ListDelegate::toolTipAt(option, index, point);
}

// Adds one status line per chip in wide mode, since there the status is otherwise told by colour
// and tooltip alone. Compact paints no chips and keeps the base text.
QString ProductIdentityDelegate::description(const QModelIndex& index) const {
  const QString own = ListDelegate::description(index);
  const ProductsTableModel& model = tableOf(index);
  if (!model.wide()) return own;
  // The chips' colours and tooltips tell each subject's status.
  QStringList lines{own};
  for (const TaxChip& chip : taxChips(model.product(index.row()))) lines.append(chip.statusLine());
  return lines.join(u'\n');
}

// Serves two columns: Lc draws the dot, and any other column given draws the condition icon.
ProductMarkDelegate::ProductMarkDelegate(QAbstractItemView* view, ProductColumn column)
    : ListDelegate(productRowLook, view), m_column(column) {}

void ProductMarkDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  const ProductIntegration& p = tableOf(index).product(index.row());
  const AppDelmoraColors palette = paletteAt(view());
  const QRect& cell = option.rect;
  if (m_column == ProductColumn::Lc) {
    // An 18 high box, as the dot's widget has. In a cell 38 high from 0 the centre is given as 18,
    // so the box runs from 10 to 28, around the true middle of 19.
    paintLc224Dot(painter, QRectF(cell.left(), cell.center().y() - 8, 18, 18), p.lc224Active,
                  palette);
    return;
  }
  delmora::Icons::paint(painter, conditionIconName(p.condition),
                        QRectF(cell.left(), cell.center().y() - 9, 20, 20), 20,
                        toneColor(conditionTone(p.condition), view()));
}

ProductChangesDelegate::ProductChangesDelegate(QAbstractItemView* view, int gap)
    : ListDelegate(productRowLook, view), m_gap(gap) {}

// Draws the model's display text, in the secondary colour when the product has no changes. Compact
// elides it as one line; wide gives each line of the text its own elided line.
void ProductChangesDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  const ProductsTableModel& model = tableOf(index);
  const ProductIntegration& p = model.product(index.row());
  const AppDelmoraColors palette = paletteAt(view());
  painter.setFont(bodyFont(view(), 400));
  painter.setPen(p.changes.isEmpty() ? palette.textSecondary : palette.textPrimary);
  const QRect room = option.rect.adjusted(0, 0, -m_gap, 0);
  const QString text = index.data().toString();
  if (!model.wide()) {
    texts().drawElided(painter, room, text);
    return;
  }
  const QStringList lines = text.split(u'\n');
  const int line = QFontMetrics(painter.font()).lineSpacing();
  // Starts half the block's height above the centre: three lines of 16 begin 24 higher.
  int y = room.center().y() - int(lines.size()) * line / 2;
  for (const QString& part : lines) {
    texts().drawElided(painter, QRect(room.left(), y, room.width(), line), part);
    y += line;
  }
}

// The base tooltip comes first; the check for cut lines runs only when that one is empty.
QString ProductChangesDelegate::toolTipAt(const QStyleOptionViewItem& option,
                                          const QModelIndex& index, QPoint point) const {
  const QString own = ListDelegate::toolTipAt(option, index, point);
  if (!own.isEmpty()) return own;
  // A wide line cut by its column shows whole.
  const QString text = index.data().toString();
  // The same room and font as in paintContent, so a line counts as cut here exactly when it was
  // drawn cut.
  const int room = option.rect.width() - m_gap;
  for (const QString& part : text.split(u'\n'))
    if (texts().isElided(bodyFont(view(), 400), part, room)) return text;
  return {};
}
