/*
 * Lays out and paints one invoice tile with plain painter calls. walk() turns a tile, a rect and a
 * launch state into a list of placed parts, top to bottom, and closes it with the tile's outline.
 * prepare() keeps such a list walked at the origin; height() reads the outline off its end, and
 * paint() moves the painter to the tile and draws the parts in colours picked from the state.
 * targets() walks again at the tile's real place, so its rects are in the caller's coordinates.
 * One-line text widths are remembered between calls in mutable hashes, one per font.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_tile_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// Inner margin on all four sides: a tile 600 px wide has its content from 14 to 586.
constexpr qreal kTilePad = 14;
constexpr qreal kChipHeight = 24;
// Also the least height of a line's row, so the copy buttons of two short lines cannot overlap.
constexpr qreal kCopyBox = 30;
constexpr qreal kButtonHeight = 34;
constexpr qreal kRowGap = 8;

QColor withAlpha(QColor color, qreal alpha) {
  color.setAlphaF(float(alpha));
  return color;
}

// An action without a case here gets an empty icon name, so a new TileAction needs one here as
// well as in the view's runTileAction().
QStringView actionIcon(TileAction action) {
  switch (action) {
    case TileAction::Retry:
      return icon::refreshRounded;
    case TileAction::LinkCfop:
      return icon::accountTreeOutlined;
    case TileAction::Release:
      return icon::taskAltOutlined;
    case TileAction::ActivateProducts:
      return icon::checkCircle;
    case TileAction::LinkProduct:
      return icon::hubOutlined;
    case TileAction::AdjustFraction:
      return icon::tuneRounded;
    case TileAction::Launch:
      return icon::factCheckOutlined;
    case TileAction::Remove:
      return icon::deleteSweepOutlined;
  }
  return {};
}

QStringView factIcon(TileFactIcon fact) {
  switch (fact) {
    case TileFactIcon::Company:
      return icon::businessOutlined;
    case TileFactIcon::Date:
      return icon::scheduleOutlined;
    case TileFactIcon::Total:
      return icon::accountBalanceWalletOutlined;
    case TileFactIcon::Attempts:
      return icon::refreshRounded;
  }
  return {};
}

}  // namespace

// A paragraph wrapped at `width` (at word boundaries, else anywhere, so access keys break too),
// cut to `maxLines` when given; emphasised ranges in their own font and colour.
struct FiscalEntryTilePainter::Paragraph {
  QString text;
  QFont font;
  // Starts and lengths count in `text`; what lies outside the ranges is drawn in `font` and the
  // painter's pen.
  QList<QTextLayout::FormatRange> formats;
  // 0 sets no limit; otherwise text past the last allowed line gets no line and is not drawn.
  int maxLines = 0;

  // QTextLayout does not stack its lines by itself, so each one is given its width and put under
  // the one before. The layout holds its own text, font and formats and may outlive the Paragraph.
  std::unique_ptr<QTextLayout> layout(qreal width) const {
    auto laid = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid->setTextOption(option);
    laid->setFormats(formats);
    laid->beginLayout();
    qreal y = 0;
    for (int n = 0; maxLines == 0 || n < maxLines; ++n) {
      QTextLine line = laid->createLine();
      // The text has run out; with no line limit this is what ends the loop.
      if (!line.isValid()) break;
      line.setLineWidth(std::max<qreal>(width, 1));
      line.setPosition({0, y});
      y += line.height();
    }
    laid->endLayout();
    return laid;
  }
};

namespace {

// Counts the lines that were laid, not the whole text, and rounds up to whole pixels: two lines of
// 14.4 make 28.8, so 29.
qreal laidHeight(const QTextLayout& laid) {
  qreal h = 0;
  for (int i = 0; i < laid.lineCount(); ++i) h += laid.lineAt(i).height();
  return std::ceil(h);
}

}  // namespace

// One part of a tile. `index` is its place in the tile's own list for that kind (chips, lines,
// reasonLines, facts or buttons), so the parts make sense only beside the tile they were walked
// from. -1 marks the outline, which borrows the Chip kind.
struct FiscalEntryTilePainter::Placed {
  enum class Kind { Chip, LineLabel, LineValue, Copy, Reason, Guidance, Fact, Button } kind;
  QRectF rect;
  int index = 0;
  Paragraph paragraph;
  // The paragraph as laid out by the walk, drawn as it stands (none for plain texts).
  std::shared_ptr<const QTextLayout> laid;
};

// A tile walked at the origin for one width and launch state: its parts with their text
// layouts, so painting a tile again shapes no text.
struct FiscalEntryTilePainter::Prepared {
  QList<Placed> placed;
};

// The hash is keyed by the text alone, so each hash must be used with a single font; a second font
// would be handed the first one's widths.
qreal FiscalEntryTilePainter::advance(const QFont& font, const QString& text,
                                      QHash<QString, qreal>& known) const {
  // Fact texts differ from invoice to invoice; the remembered ones are let go now and then.
  if (known.size() > 4096) known.clear();
  // Looked up after the clearing, which would invalidate an iterator taken earlier.
  auto found = known.constFind(text);
  if (found == known.cend())
    found = known.insert(text, QFontMetricsF(font).horizontalAdvance(text));
  return *found;
}

// Copies what it needs out of the theme, so painting does not go back to `context`. The remembered
// widths belong to these fonts too, so a changed theme calls for a new painter.
FiscalEntryTilePainter::FiscalEntryTilePainter(const QWidget* context) {
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  const delmora::TextTheme& t = theme.text;
  m_chip = t.labelSmall.fontAt(12, 700);
  m_label = t.labelSmall.fontAt(12, 800);
  m_value = t.bodySmall.fontAt(12);
  m_emphasis = t.titleSmall.font(900);
  m_body = t.bodyMedium.font();
  m_bodyStrong = t.bodyMedium.font(800);
  m_guidance = t.bodyMedium.font(700);
  m_fact = t.bodySmall.fontAt(12);
  m_button = t.labelLarge.font(600);
  m_card = p.card;
  m_text = p.textPrimary;
  m_secondary = p.textSecondary;
  m_muted = p.textMuted;
  m_border = p.border;
  m_inputFill = p.inputFill;
  m_brand = p.brand;
  m_onBrand = p.onBrand;
  m_warning = p.warning;
  m_danger = p.danger;
  m_disabledFill = p.disabledFill;
  m_disabledText = p.disabledText;
  m_theme = theme;
  m_dpr = context ? context->devicePixelRatioF() : 1;
}

// `y` is the top of the next part throughout. The rect's height is not read, since the height is
// what the walk finds out, and of the state only `busy` counts, as it can change a button's label
// and width. With one row each of chips, facts and buttons and nothing else, y runs 14, 38, 48,
// 54, 64, 84, 96, 130, 144, so the outline is 144 px high.
QList<FiscalEntryTilePainter::Placed> FiscalEntryTilePainter::walk(const FiscalEntryTile& tile,
                                                                   const QRectF& rect,
                                                                   const TileState& state) const {
  using Kind = Placed::Kind;
  QList<Placed> placed;
  const qreal left = rect.left() + kTilePad;
  const qreal right = rect.right() - kTilePad;
  // On a tile narrower than 68 px (14 + 40 + 14) the content keeps its 40 px and goes past the
  // right margin.
  const qreal width = std::max<qreal>(right - left, 40);
  qreal y = rect.top() + kTilePad;

  // A row of boxes that wraps: each box's width given, all `h` high.
  const auto wrapRow = [&](Kind kind, int count, qreal h, qreal gap,
                           const std::function<qreal(int)>& boxWidth) {
    qreal x = left;
    for (int i = 0; i < count; ++i) {
      const qreal w = std::min(boxWidth(i), width);
      // The first box of a row stays even when it fills the row, or an empty row would be left
      // above it. With right at 586, a 100 px box at x 500 would end at 600, so it goes down to
      // the next row.
      if (x > left && x + w > right) {
        x = left;
        y += h + gap;
      }
      placed.append({kind, QRectF(x, y, w, h), i, {}, {}});
      x += w + gap;
    }
    // Added for an empty list too: a tile without facts still spends 20 px on their row.
    y += h;
  };

  // The extra 20 px are 10 on either side of the centred label.
  wrapRow(Kind::Chip, int(tile.chips.size()), kChipHeight, 6,
          [&](int i) { return advance(m_chip, tile.chips[i].label, m_chipAdvances) + 20; });
  y += 10;

  const QFontMetricsF labelMetrics(m_label);
  for (int i = 0; i < tile.lines.size(); ++i) {
    const TileLine& line = tile.lines[i];
    const QString label = line.label + u": "_s;
    const qreal labelWidth = std::ceil(advance(m_label, label, m_labelAdvances));
    const qreal valueLeft = left + labelWidth;
    // Stops 6 px short of the copy box: with right at 586 and an 80 px label from 14, the value
    // starts at 94 and is 456 px wide.
    const qreal valueWidth = std::max<qreal>(right - kCopyBox - 6 - valueLeft, 20);
    Paragraph value{
        line.value, line.emphasized ? m_emphasis : m_value, {}, line.emphasized ? 4 : 2};
    std::shared_ptr<const QTextLayout> laid = value.layout(valueWidth);
    const qreal h = std::max<qreal>(laidHeight(*laid), kCopyBox);
    const qreal labelTop = y + (line.emphasized ? 2 : 0);
    placed.append({Kind::LineLabel,
                   QRectF(left, labelTop, labelWidth, labelMetrics.height()),
                   i,
                   Paragraph{label, m_label, {}, 1},
                   {}});
    placed.append({Kind::LineValue, QRectF(valueLeft, y, valueWidth, h), i, value, laid});
    placed.append({Kind::Copy, QRectF(right - kCopyBox, y, kCopyBox, kCopyBox), i, {}, {}});
    y += h + 2;
  }
  y += 6;

  for (int i = 0; i < tile.reasonLines.size(); ++i) {
    Paragraph reason{{}, m_body, {}, 0};
    for (const ReasonSpan& span : tile.reasonLines[i]) {
      if (span.emphasized) {
        QTextLayout::FormatRange range;
        // Taken before the span is appended, while the text's size is still the span's offset:
        // after "CFOP " an emphasised "5102" gets start 5 and length 4.
        range.start = int(reason.text.size());
        range.length = int(span.text.size());
        range.format.setFont(m_bodyStrong);
        range.format.setForeground(m_danger);
        reason.formats.append(range);
      }
      reason.text += span.text;
    }
    std::shared_ptr<const QTextLayout> laid = reason.layout(width);
    const qreal h = laidHeight(*laid);
    placed.append({Kind::Reason, QRectF(left, y, width, h), i, reason, laid});
    // 4 px between two reasons, none after the last.
    y += h + (i + 1 < tile.reasonLines.size() ? 4 : 0);
  }

  if (!tile.guidance.isEmpty()) {
    y += 10;
    Paragraph guidance{tile.guidance, m_guidance, {}, 0};
    // The box has margins of 12 px at the sides and 10 px above and below: 24 off the width here,
    // 20 onto the height below, and the (12, 10) offset in paint().
    std::shared_ptr<const QTextLayout> laid = guidance.layout(width - 24);
    const qreal h = laidHeight(*laid) + 20;
    placed.append({Kind::Guidance, QRectF(left, y, width, h), 0, guidance, laid});
    y += h;
  }
  y += 10;

  // 21 px hold the 15 px icon and the 6 px gap before the text.
  wrapRow(Kind::Fact, int(tile.facts.size()), 20, 14,
          [&](int i) { return advance(m_fact, tile.facts[i].text, m_factAdvances) + 21; });
  y += 12;

  // Of the 54 px, 36 come before the label (margin 12, icon 18, gap 6) and 18 after it.
  wrapRow(Kind::Button, int(tile.buttons.size()), kButtonHeight, 8, [&](int i) {
    const TileButton& button = tile.buttons[i];
    return advance(m_button, tileActionLabel(button.action, state.busy), m_buttonAdvances) + 54;
  });
  y += kTilePad;
  // Has to stay last, as height() and paint() take the outline from the list's end. It also keeps
  // the list from being empty, so last() is valid for a tile with no parts at all.
  placed.append(
      {Kind::Chip, QRectF(rect.left(), rect.top(), rect.width(), y - rect.top()), -1, {}, {}});
  return placed;
}

// `busy` belongs to the layout because of the launch label; running actions and hover change only
// how a part is drawn, so they are left out.
std::shared_ptr<const FiscalEntryTilePainter::Prepared> FiscalEntryTilePainter::prepare(
    const FiscalEntryTile& tile, int width, bool busy) const {
  TileState state;
  state.busy = busy;
  return std::make_shared<const Prepared>(Prepared{walk(tile, QRectF(0, 0, width, 0), state)});
}

// An outline of 144 px gives 154 with the gap.
int FiscalEntryTilePainter::height(const Prepared& prepared) {
  return int(std::ceil(prepared.placed.last().rect.height())) + kGap;
}

int FiscalEntryTilePainter::height(const FiscalEntryTile& tile, int width) const {
  return height(*prepare(tile, width, false));
}

QList<TileTarget> FiscalEntryTilePainter::targets(const FiscalEntryTile& tile, const QRectF& rect,
                                                  const TileState& state) const {
  QList<TileTarget> found;
  for (const Placed& item : walk(tile, rect, state)) {
    // A copy hit is told by its line; the action in it is just the field's default.
    if (item.kind == Placed::Kind::Copy)
      found.append({{TileHit::Kind::Copy, TileAction::Retry, item.index}, item.rect, true});
    if (item.kind != Placed::Kind::Button) continue;
    const TileAction action = tile.buttons[item.index].action;
    // The same condition under which paint() draws the button as running, so the look and the
    // answer to a press agree.
    const bool enabled =
        !(action == TileAction::Launch && state.busy) && !state.running.contains(action);
    found.append({{TileHit::Kind::Action, action, -1}, item.rect, enabled});
  }
  return found;
}

// Lays the tile out on every call; to paint it repeatedly, keep a Prepared and use the other
// overload. The width is cut to whole pixels, as prepare() takes an int.
void FiscalEntryTilePainter::paint(QPainter& painter, const QRectF& rect,
                                   const FiscalEntryTile& tile, const TileState& state) const {
  paint(painter, rect, tile, state, *prepare(tile, int(rect.width()), state.busy));
}

// Parts are looked up in `tile` by index without a check, so a Prepared made from a tile with
// longer lists would read past the end of these.
void FiscalEntryTilePainter::paint(QPainter& painter, const QRectF& rect,
                                   const FiscalEntryTile& tile, const TileState& state,
                                   const Prepared& prepared) const {
  using Kind = Placed::Kind;
  const QList<Placed>& placed = prepared.placed;
  painter.save();
  // The parts stand at the tile's origin.
  painter.translate(rect.topLeft());
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor status = toneColor(tile.statusTone, m_theme);
  // Half a pixel in on each side, so the 1 px pen covers whole pixels.
  const QRectF box = placed.last().rect.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(withAlpha(status, 0.28), 1));
  painter.setBrush(m_card);
  // In bands: the whole box at once is blended by the raster engine's threads, whose waking
  // costs more than the box.
  paintInBands(painter, box.toAlignedRect().adjusted(-1, -1, 1, 1),
               [&] { painter.drawRoundedRect(box, 12, 12); });

  // The pointer comes in the coordinates of `rect`, the parts in the tile's own: for a tile at (0,
  // 300), a pointer at (40, 320) is tested as (40, 20).
  const auto hovered = [&state, &rect](const QRectF& r) {
    return state.hover && r.contains(*state.hover - rect.topLeft());
  };
  for (const Placed& item : placed) {
    // The outline, already painted above as the card.
    if (item.index < 0) continue;
    const QRectF& r = item.rect;
    switch (item.kind) {
      case Kind::Chip: {
        const TileChip& chip = tile.chips[item.index];
        const QColor color = toneColor(chip.tone, m_theme);
        painter.setPen(QPen(withAlpha(color, 0.35), 1));
        painter.setBrush(withAlpha(color, 0.10));
        painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
        painter.setPen(color);
        painter.setFont(m_chip);
        painter.drawText(r, Qt::AlignCenter, chip.label);
        break;
      }
      case Kind::LineLabel:
        painter.setPen(m_muted);
        painter.setFont(m_label);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, item.paragraph.text);
        break;
      case Kind::LineValue:
      case Kind::Reason: {
        const bool emphasized = item.kind == Kind::LineValue && tile.lines[item.index].emphasized;
        // The pen colours text outside the format ranges; emphasised reason spans keep the danger
        // colour set in walk().
        painter.setPen(item.kind == Kind::Reason || emphasized ? m_text : m_secondary);
        item.laid->draw(&painter, r.topLeft());
        break;
      }
      case Kind::Copy: {
        if (hovered(r)) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(withAlpha(m_brand, 0.10));
          painter.drawRoundedRect(r, 8, 8);
        }
        delmora::Icons::paint(painter, icon::descriptionOutlined, r, 17, m_secondary);
        break;
      }
      case Kind::Guidance:
        painter.setPen(QPen(withAlpha(m_warning, 0.32), 1));
        painter.setBrush(withAlpha(m_warning, 0.08));
        painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.setPen(m_text);
        item.laid->draw(&painter, r.topLeft() + QPointF(12, 10));
        break;
      case Kind::Fact: {
        const TileFact& fact = tile.facts[item.index];
        delmora::Icons::paint(painter, factIcon(fact.icon),
                              QRectF(r.left(), r.top(), 15, r.height()), 15, m_secondary);
        painter.setPen(m_secondary);
        painter.setFont(m_fact);
        painter.drawText(r.adjusted(21, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, fact.text);
        break;
      }
      case Kind::Button: {
        const TileButton& button = tile.buttons[item.index];
        // `busy` concerns the launch alone; another button runs when its action is listed in
        // `running`. A running button also ignores hover.
        const bool busyLaunch = button.action == TileAction::Launch && state.busy;
        const bool running = state.running.contains(button.action) || busyLaunch;
        const bool enabled = !running;
        QColor fill = button.filled ? m_brand : Qt::transparent;
        QColor ink = button.filled ? m_onBrand : m_brand;
        if (!enabled) {
          fill = button.filled ? m_disabledFill : Qt::transparent;
          ink = m_disabledText;
        } else if (hovered(r)) {
          fill = button.filled ? m_brand.lighter(112) : withAlpha(m_brand, 0.08);
        }
        painter.setPen(button.filled ? QPen(Qt::NoPen)
                                     : QPen(enabled ? m_border : m_disabledText, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QRectF iconBox(r.left() + 12, r.top(), 18, r.height());
        if (running) {
          // The loading mark: an open ring where the icon stands.
          painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
          painter.setBrush(Qt::NoBrush);
          // Qt counts sixteenths of a degree anticlockwise from three o'clock, so the ring starts
          // at the top and leaves the upper right quarter open.
          painter.drawArc(QRectF(iconBox.center() - QPointF(7, 7), QSizeF(14, 14)), 90 * 16,
                          270 * 16);
        } else {
          delmora::Icons::paint(painter, actionIcon(button.action), iconBox, 18, ink);
        }
        painter.setPen(ink);
        painter.setFont(m_button);
        painter.drawText(r.adjusted(36, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tileActionLabel(button.action, busyLaunch));
        break;
      }
    }
  }
  painter.restore();
}
