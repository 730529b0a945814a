/*
 * Words a diagnostic as a flat list of texts, then measures and paints that list as a tile.
 * Measuring and painting both go through layOut, which runs short-lived Qt layouts and returns
 * rectangles, so a tile is drawn with the same sums that gave its height. The fonts and colours
 * are built on first use and again after a theme change, and building them empties the height
 * cache. A tile can also be described without painting, from the same texts and widths.
 */
#include "app/features/dashboard/view/branch_diagnostic_tile_delegate.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QPainter>
#include <algorithm>

#include "app/features/common/health_rows.h"
#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/painted_part.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

namespace icon = delmora::icon;

namespace {

constexpr int kTilePadX = 14, kTilePadY = 12, kTileGap = 8, kTileIcon = 20;
// A chip: its padding, the gap after its icon, its icon's size.
constexpr int kChipLeft = 7, kChipTop = 3, kChipRight = 9, kChipGap = 5, kChipIcon = 14;
constexpr int kChipsGap = 6;
constexpr int kMaxIssues = 2;
// The size is checked before an insert, so the cache can reach 1025 heights before the next call
// empties it.
constexpr qsizetype kTilesKnown = 1024;

// How a label of one line lays its text out and draws it, left to right.
constexpr int kLineLabel = Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextExpandTabs;
constexpr int kLineLabelDraw = kLineLabel | Qt::AlignVCenter | Qt::TextForceLeftToRight;

// Positions in the text list: name 0, summary 1, chips 2 to 5, issues from 6. The 4 is tied to the
// number of dates in branchDiagnosticTileTexts and of icons in kChipIcons; change one and the
// others must follow.
enum TileText { kTileName, kTileSummary, kTileFirstChip, kTileFirstIssue = kTileFirstChip + 4 };

// Indexed by chip, so these stand in the order in which the dates are worded.
const QStringView kChipIcons[] = {icon::inventory2Outlined, icon::priceCheckOutlined,
                                  icon::receiptLongOutlined, icon::cloudDownloadOutlined};

}  // namespace

// An empty summary still takes its place and a date adds a label whether it is set or not, so the
// positions in TileText hold. Three issues give 2 + 4 + 2 = 8 texts, no issues give 6.
QStringList branchDiagnosticTileTexts(const BranchDiagnostic& diagnostic, const QDateTime& now) {
  QStringList texts{diagnosticTitle(diagnostic), diagnostic.summary};
  for (const std::optional<QDateTime>& date :
       {diagnostic.lastSped0200At, diagnostic.lastPricingAt, diagnostic.lastFiscalEntryAt,
        diagnostic.lastReturnCheckAt})
    texts << diagnosticDateLabel(date, now);
  texts << diagnostic.issues.mid(0, kMaxIssues);
  return texts;
}

struct BranchDiagnosticTileDelegate::Looks {
  AppDelmoraColors palette;
  TextLook name, summary, chip, issue;
};

// Where the tile's parts stand in it, from its top left corner.
struct BranchDiagnosticTileDelegate::Parts {
  int height = 0;  // the tile's, at its width
  QRect icon, name, dot, summary;
  QList<QRect> chips, issues;
};

BranchDiagnosticTileDelegate::BranchDiagnosticTileDelegate(const HealthRows& rows,
                                                           QAbstractItemView* view)
    : CardGridDelegate({{1100, 3}, {720, 2}}, 12, view), m_rows(rows) {}

BranchDiagnosticTileDelegate::~BranchDiagnosticTileDelegate() = default;

// Heights measured with the old fonts stay in the cache until looks() next runs and clears them,
// so a reader of m_heights has to call looks() first.
void BranchDiagnosticTileDelegate::themeChanged() {
  m_looks.reset();
}

const BranchDiagnosticTileDelegate::Looks& BranchDiagnosticTileDelegate::looks() const {
  if (m_looks) return *m_looks;
  const QWidget* context = view();
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  m_looks = std::make_unique<Looks>(
      Looks{p,
            {widgetFont(theme.text.labelLarge.font(800)), p.textPrimary},
            {widgetFont(theme.text.bodySmall.font()), p.textPrimary},
            {widgetFont(theme.text.labelSmall.font(800)), p.textPrimary},
            {widgetFont(theme.text.bodySmall.font()), theme.colors.onSurfaceVariant}});
  // The keys carry the width and the texts but no font, so heights from before the theme change
  // would still match.
  m_heights.clear();
  return *m_looks;
}

// Sets the parts out in a tile `width` wide and at least `height` high. cardHeight passes 0 to
// learn the natural height, paintCard passes the real card's. The rectangles are copied into Parts
// because the items belong to layouts that end with this call.
BranchDiagnosticTileDelegate::Parts BranchDiagnosticTileDelegate::layOut(const QStringList& texts,
                                                                         int width,
                                                                         int height) const {
  const Looks& look = looks();
  const int inner = width - 2 * kTilePadX;
  // A clamped text's lines at its width, a line spacing each.
  const auto clamped = [](const TextLook& textLook, const QString& text, int lines, int across) {
    const int count = int(clampedTextLines(text, textLook.font, lines, across).size());
    const int h = count * QFontMetrics(textLook.font).lineSpacing();
    // The part brings its height and no width of its own; the layout it sits in decides how wide
    // it gets.
    return PaintedPart::growing({0, h}, {0, h});
  };
  // The widgets' own layouts, their items standing for the widgets.
  QVBoxLayout column;
  column.setContentsMargins(kTilePadX, kTilePadY, kTilePadX, kTilePadY);
  column.setSpacing(kTileGap);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(kTileGap);
  PaintedPart* iconPart = PaintedPart::fixed({kTileIcon, kTileIcon});
  top->addItem(iconPart);
  // The icon, the dot and two gaps come off the name's width: a tile 328 wide has an inner width
  // of 300, which leaves 300 - 20 - 16 = 264 less the dot's side. shown() repeats this sum, so
  // change both together.
  PaintedPart* name = clamped(look.name, texts.value(kTileName), 1,
                              inner - kTileIcon - kStatusDotSide - 2 * kTileGap);
  top->addItem(name);
  top->setStretch(1, 1);
  PaintedPart* dot = PaintedPart::fixed({kStatusDotSide, kStatusDotSide});
  top->addItem(dot);
  column.addLayout(top);
  PaintedPart* summary = clamped(look.summary, texts.value(kTileSummary), 2, inner);
  column.addItem(summary);
  auto* chips = new WrapLayout(kChipsGap, kChipsGap);
  const QFontMetrics chipMetrics(look.chip.font);
  QList<PaintedPart*> chipParts;
  // A missing text reads as empty, so four chips are laid out whatever the list holds.
  for (int i = kTileFirstChip; i < kTileFirstIssue; ++i) {
    const QSize label =
        chipMetrics.boundingRect(0, 0, 2000, 2000, kLineLabel, texts.value(i)).size();
    // A label of 60 by 17 makes a chip 7 + 14 + 5 + 60 + 9 = 95 wide and 2 * 3 + 17 = 23 high. A
    // label lower than the icon still gives 6 + 14 = 20.
    chipParts << PaintedPart::fixed({kChipLeft + kChipIcon + kChipGap + label.width() + kChipRight,
                                     2 * kChipTop + std::max(kChipIcon, label.height())});
    chips->addItem(chipParts.back());
  }
  column.addLayout(chips);
  QList<PaintedPart*> issues;
  // Bounded by the list as well as by kMaxIssues, because texts[i] needs a valid index: 7 texts
  // run this once, 6 not at all.
  for (int i = kTileFirstIssue; i < std::min<int>(texts.size(), kTileFirstIssue + kMaxIssues);
       ++i) {
    issues << clamped(look.issue, texts[i], 1, inner);
    column.addItem(issues.back());
  }
  // Takes up the spare height at the foot when the card is higher than its contents.
  column.addStretch(1);
  Parts parts;
  // The chips wrap, so the height has to be asked for at this width: a narrower tile may need
  // another row of them.
  parts.height = column.heightForWidth(width);
  // With a natural height of 140, a card of 160 is laid out at 160 and a `height` of 0 at 140. The
  // parts have no geometry to read before this.
  column.setGeometry(QRect(0, 0, width, std::max(height, parts.height)));
  parts.icon = iconPart->geometry();
  parts.name = name->geometry();
  parts.dot = dot->geometry();
  parts.summary = summary->geometry();
  for (const PaintedPart* chip : chipParts) parts.chips << chip->geometry();
  for (const PaintedPart* issue : issues) parts.issues << issue->geometry();
  return parts;
}

int BranchDiagnosticTileDelegate::cardHeight(const QModelIndex& index, int width) const {
  const QStringList& texts = m_rows.row(index.row()).texts;
  // Called for its effect on the cache: after a theme change it clears m_heights, so it must come
  // before the lookup below.
  looks();
  if (m_heights.size() > kTilesKnown) m_heights.clear();
  // The separator keeps neighbouring texts apart. Without it "ab", "c" and "a", "bc" would share a
  // key, and so a height.
  const QString key = QString::number(width) + u'@' + texts.join(QChar(0x1f));
  if (const auto found = m_heights.constFind(key); found != m_heights.cend()) return *found;
  return *m_heights.insert(key, layOut(texts, width, 0).height);
}

void BranchDiagnosticTileDelegate::paintCard(QPainter& painter, const QRect& card,
                                             const QModelIndex& index) const {
  const HealthRow& row = m_rows.row(index.row());
  const QStringList& texts = row.texts;
  const Looks& look = looks();
  const QColor health = toneColor(healthStateTone(row.health), view());
  const Parts parts = layOut(texts, card.width(), card.height());
  // Each part as its widget painted itself, in the order they were stacked.
  const auto part = [&](const QRect& rect, const std::function<void(const QRect&)>& paint) {
    paintPart(painter, card, rect, paint);
  };
  const auto lines = [&](const QRect& rect, const TextLook& textLook, const QString& text,
                         int maxLines) {
    part(rect, [&](const QRect& box) {
      paintClampedLines(painter, box, clampedTextLines(text, textLook.font, maxLines, box.width()),
                        textLook);
    });
  };
  part(QRect(QPoint(), card.size()), [&](const QRect& box) {
    paintTintedBox(painter, box, {look.palette.surface, look.palette.border, 10});
  });
  part(parts.icon, [&](const QRect& box) {
    delmora::Icons::paint(painter, icon::storefrontOutlined, box, kTileIcon, health);
  });
  lines(parts.name, look.name, texts.value(kTileName), 1);
  // The glow's small fills a band at a time, as the status cards paint theirs.
  part(parts.dot, [&](const QRect& box) {
    paintInBands(painter, box, [&] { paintStatusDot(painter, box, health); });
  });
  lines(parts.summary, look.summary, texts.value(kTileSummary), 2);
  for (int i = 0; i < parts.chips.size(); ++i)
    part(parts.chips[i], [&](const QRect& chip) {
      paintTintedBox(painter, chip, {look.palette.inputFill, look.palette.border, 11});
      const int inside = chip.height() - 2 * kChipTop;
      // Measured from the chip's own corner and centred between its paddings: a chip 23 high has
      // 17 inside, so the icon's top is 3 + (17 - 14) / 2 = 4.
      const QRect iconBox(kChipLeft, kChipTop + (inside - kChipIcon) / 2, kChipIcon, kChipIcon);
      paintAsWidget(painter, iconBox, [&] {
        delmora::Icons::paint(painter, kChipIcons[i], QRect(QPoint(), iconBox.size()), kChipIcon,
                              look.palette.textSecondary);
      });
      const int labelLeft = kChipLeft + kChipIcon + kChipGap;
      // Undoes the sum in layOut: 95 - 26 - 9 = 60, the width the label was measured at.
      const QRect label(labelLeft, kChipTop, chip.width() - labelLeft - kChipRight, inside);
      paintAsWidget(painter, label, [&] {
        painter.setFont(look.chip.font);
        painter.setPen(look.chip.color);
        painter.drawText(QRect(QPoint(), label.size()), kLineLabelDraw,
                         texts.value(kTileFirstChip + i));
      });
    });
  for (int i = 0; i < parts.issues.size(); ++i)
    lines(parts.issues[i], look.issue, texts.value(kTileFirstIssue + i), 1);
  // Comes last so that the parts do not cover the focus mark.
  paintFocus(painter, card, index);
}

BranchDiagnosticTileShown BranchDiagnosticTileDelegate::shown(int row) const {
  const HealthRow& shown = m_rows.row(row);
  const QAbstractItemView* list = view();
  // The width comes from where the list places the card now, so the answer changes as the list is
  // resized. Without a view it counts as 0.
  const int width = list ? cardRect(list->model()->index(row, 0)).width() : 0;
  const Looks& look = looks();
  const int inner = width - 2 * kTilePadX;
  // The line limits and widths must match those in layOut and paintCard, or this would describe a
  // tile other than the painted one. The issues need no cut here, as the texts were built with two
  // at most.
  return {{shown.texts.value(kTileName), look.name, 1,
           inner - kTileIcon - kStatusDotSide - 2 * kTileGap},
          shown.health,
          {shown.texts.value(kTileSummary), look.summary, 2, inner},
          shown.texts.mid(kTileFirstChip, kTileFirstIssue - kTileFirstChip),
          shown.texts.mid(kTileFirstIssue)};
}
