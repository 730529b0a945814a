/*
 * Paints the branch rows of a list directly, with no widget for each. For a row, paintContent
 * reads the texts and the health from the HealthRows, has branchMiniTileShown fit the name and
 * company to the row's width, and draws the box, dot, documents line and focus ring before the two
 * fitted texts. Nothing is cached between paints, so a new width or theme is picked up at the next
 * one.
 */
#include "app/shell/branch_mini_tile_delegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "app/features/common/branch_texts.h"
#include "app/features/common/health_rows.h"
#include "app/records/branch_config.h"
#include "app/shell/shell_paint.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/themed_widgets.h"

using delmora::withOpacity;

namespace {

// The company's name and detail stand beside the dot, over the documents line.
constexpr int kTextLeft = 27, kTextTop = 6, kTextRight = 9;

// The tiles paint their own boxes: no band under them.
RowLook noBand(const QModelIndex&, const RowState&, const QWidget*) {
  return {Qt::transparent, QColor(), Qt::BottomEdge, 1};
}

}  // namespace

QStringList branchMiniTileTexts(const BranchConfig& branch, const QDateTime& now) {
  // The order matters: branchMiniTileShown reads these texts by position, as 0, 1 and 2.
  return {branchDisplayName(branch), branchCompanyDetail(branch), branchDocsLine(branch, now)};
}

BranchMiniTileShown branchMiniTileShown(const QStringList& texts, int width,
                                        const QWidget* context) {
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  // A row 200 wide leaves 200 - 27 - 9 = 164 pixels for the name and the company.
  const int textWidth = width - kTextLeft - kTextRight;
  // value() gives an empty text for a missing position, so a short list leaves blank lines and
  // does not read out of range.
  return {{texts.value(0), {theme.text.labelLarge.font(800), p.textPrimary}, 1, textWidth},
          {texts.value(1), {theme.text.bodySmall.font(), p.textMuted}, 1, textWidth},
          texts.value(2)};
}

// The rows are kept by reference and read at each paint, so they must outlive the delegate.
BranchMiniTileDelegate::BranchMiniTileDelegate(const HealthRows& branches, QAbstractItemView* view)
    : ListDelegate(noBand, view), m_branches(branches) {}

QSize BranchMiniTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // As wide as the list whatever its width, which a list of one column gives every row.
  return {0, kHeight};
}

void BranchMiniTileDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  const QAbstractItemView* list = view();
  const int row = index.row();
  const BranchMiniTileShown shown =
      branchMiniTileShown(m_branches.row(row).texts, option.rect.width(), list);
  const AppDelmoraColors p = paletteAt(list);
  // Being the current index is not enough for the ring: ListKeys must also report that the list
  // shows its focus. The null test comes first because the view is dereferenced after it.
  const bool focused = list && ListKeys::showsFocus(*list) && list->currentIndex() == index;
  // The heights of both texts place the documents line below them, so it moves down when the
  // theme's fonts are taller.
  const int textHeight = shown.name.height() + shown.detail.height();
  // The lambda draws in the tile's own coordinates, which is why the box starts at (0, 0) and the
  // dot at (10, 12) whatever row is painted.
  paintAsWidget(painter, option.rect, [&] {
    painter.setRenderHint(QPainter::Antialiasing);
    // Of the 66 pixels of a row, the lowest 6 stay free for the shadow and the gap, so the box is
    // 60 high.
    const QRectF box = QRectF(QPointF(), option.rect.size()).adjusted(1, 0, -1, -6);
    delmora::paintSoftShadow(painter, box, 6, withOpacity(p.shadow, 0.35), 1, 3);
    painter.setPen(QPen(withOpacity(p.borderStrong, 0.36), 1));
    painter.setBrush(withOpacity(p.surface, 0.88));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toneColor(healthStateTone(m_branches.row(row).health), list));
    painter.drawEllipse(QRectF(10, 12, 9, 9));
    QFont detail = delmora::Theme::of(list).text.bodySmall.font();
    detail.setPixelSize(11);
    // The width is taken from the box, already 2 narrower than the row: at 200 it is 198 - 27 - 8
    // = 163.
    const qreal left = kTextLeft, width = box.width() - left - 8;
    shell_paint::elidedText(painter, QRectF(left, kTextTop + textHeight, width, 15),
                            shown.detailLine, detail, p.textSecondary);
    if (focused) shell_paint::focusRing(painter, box, 6, p.brand, p.sidebarText);
  });
  // The name over the company, each cut to its one line.
  const QRect text(option.rect.left() + kTextLeft, option.rect.top() + kTextTop,
                   option.rect.width() - kTextLeft - kTextRight, textHeight);
  // The origins are nested: the outer call moves to the text block and each inner call to its own
  // line, so both texts are painted from (0, 0).
  paintAsWidget(painter, text, [&] {
    paintAsWidget(painter, QRect(0, 0, text.width(), shown.name.height()), [&] {
      paintClampedLines(painter, QRect(0, 0, text.width(), shown.name.height()), shown.name.lines,
                        shown.name.look);
    });
    // The company starts where the name's height ends, the same sum that textHeight uses.
    paintAsWidget(painter, QRect(0, shown.name.height(), text.width(), shown.detail.height()), [&] {
      paintClampedLines(painter, QRect(0, 0, text.width(), shown.detail.height()),
                        shown.detail.lines, shown.detail.look);
    });
  });
}
