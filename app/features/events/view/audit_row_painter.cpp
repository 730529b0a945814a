/*
 * Measures and paints audit rows from one vertical walk over their parts. With a Laid to fill, the
 * walk places every rectangle and text for paint(); without one it gives just the height, taking
 * shortcuts through cached measures where the result is certain. Both ways must agree to the
 * pixel, or the list would reserve a different height from the one painted, so a change to spacing
 * or wrapping has to hold in both branches. Fonts and colours are fixed in the constructor, so a
 * painter made before a theme change keeps the old look.
 */
#include "app/features/events/view/audit_row_painter.h"

#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "app/features/events/view/event_list_card.h"
#include "app/features/events/view/event_row_painting.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/clamped_text.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

namespace {

constexpr int kAuditPadX = 14, kAuditPadY = 12;
constexpr int kAuditGap = 6;  // between the row's parts
constexpr int kAuditIcon = 22, kAuditIconGap = 10;
constexpr int kAuditProductLines = 2;
// A value pill: its text's room inside it, and the pills' row.
constexpr int kAuditPillPadX = 10, kAuditPillPadY = 5;
constexpr int kAuditArrow = 18;
constexpr int kAuditPairGapX = 8, kAuditPairGapY = 6, kAuditPairPadY = 2;

// How each line of the product is drawn in its own rectangle, one under the other.
constexpr int kAuditProductLineFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

}  // namespace

// Coordinates are relative to the row's own top left corner, so one layout can be painted at any
// scroll position. Without details, detailsText stays null, and that null is what paint() and
// selectableText() test.
struct AuditRowPainter::Laid {
  QSize box;
  QRect icon;
  LaidText title, time, branch, codes;
  QRect product;
  QList<LaidText> productLines;
  QRect before, after, arrow;
  LaidText beforeText, afterText;
  QRect details;
  QString detailsPlain;
  std::shared_ptr<QTextDocument> detailsText;
};

AuditRowPainter::AuditRowPainter(const QWidget* context) {
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  m_bold = {theme.text.bodyMedium.font(700), p.textPrimary};
  m_plain = {theme.text.bodySmall.font(), p.textPrimary};
  m_muted = {theme.text.bodySmall.font(), p.textMuted};
  m_pill = {theme.text.bodySmall.font(700), p.textPrimary};
  m_box = eventsRowLook(context);
  m_icon = toneColor(Tone::Brand, context);
  m_arrow = p.textMuted;
  m_pillFill = p.inputFill;
  m_pillBorder = p.border;
  // As the row's labels had them: their fonts taken in where the list stands.
  if (context)
    for (TextLook* look : {&m_bold, &m_plain, &m_muted, &m_pill})
      look->font = look->font.resolve(context->font());
  // The measures are built from the fonts as resolved just above; made earlier, they would size
  // the text in a different font from the one painted.
  m_boldMeasure = LabelMeasure(m_bold.font);
  m_plainMeasure = LabelMeasure(m_plain.font);
  m_mutedMeasure = LabelMeasure(m_muted.font);
  m_pillMeasure = LabelMeasure(m_pill.font);
}

std::shared_ptr<const AuditRowPainter::Laid> AuditRowPainter::lay(const AuditLogRows& rows, int row,
                                                                  int width) const {
  auto laid = std::make_shared<Laid>();
  walk(rows.texts(row), width, laid.get());
  return laid;
}

int AuditRowPainter::height(const AuditLogRows& rows, int row, int width) const {
  return walk(rows.texts(row), width, nullptr);
}

int AuditRowPainter::walk(const AuditRowTexts& texts, int width, Laid* laid) const {
  // Laid out for painting, the texts are measured exactly; sized only, through their measures,
  // which give the same.
  const auto labelHeight = [laid](const LabelMeasure& measure, const QString& text, int room) {
    return laid ? wrappedLabelHeight(measure.font(), room, text) : measure.labelHeight(text, room);
  };
  const int left = kAuditPadX;
  // Held at 1 or more so that a very narrow list never asks for text wrapped into zero or negative
  // width. At a width of 400 the room is 400 - 28 = 372, and the titles get 372 - 32 = 340.
  const int room = std::max(width - 2 * kAuditPadX, 1);
  int y = kAuditPadY;

  // The icon at the top, the title and the time beside it.
  const int titlesLeft = left + kAuditIcon + kAuditIconGap;
  const int titlesWidth = std::max(room - kAuditIcon - kAuditIconGap, 1);
  const int titleHeight = labelHeight(m_boldMeasure, texts.title, titlesWidth);
  const int timeHeight = labelHeight(m_mutedMeasure, texts.time, titlesWidth);
  if (laid) {
    laid->icon = QRect(left, y, kAuditIcon, kAuditIcon);
    laid->title = LaidText(texts.title, QRect(titlesLeft, y, titlesWidth, titleHeight), true);
    laid->time =
        LaidText(texts.time, QRect(titlesLeft, y + titleHeight, titlesWidth, timeHeight), true);
  }
  // The taller of the icon and the two text lines decides: with a title and a time of 18 each, 36
  // beats the icon's 22, and y moves on by 36 + 6 = 42.
  y += std::max(kAuditIcon, titleHeight + timeHeight) + kAuditGap;

  const int branchHeight = labelHeight(m_boldMeasure, texts.branch, room);
  if (laid) laid->branch = LaidText(texts.branch, QRect(left, y, room, branchHeight), true);
  y += branchHeight + kAuditGap;

  // On one line when it fits for sure, else on the lines it is clamped to.
  const int productLineHeight = QFontMetrics(m_plain.font).lineSpacing();
  qsizetype productLines = 1;
  // When only sizing, a product that surely fits keeps the count of 1 and skips the line breaking.
  // A text the measure is unsure about is broken into lines as for painting, so the height stays
  // the same.
  if (laid || !m_plainMeasure.surelyFits(texts.product, room)) {
    const QStringList lines =
        clampedTextLines(texts.product, m_plain.font, kAuditProductLines, room);
    productLines = lines.size();
    if (laid)
      for (qsizetype i = 0; i < lines.size(); ++i)
        laid->productLines << LaidText(
            lines[i], QRect(left, y + int(i) * productLineHeight, room, productLineHeight),
            kAuditProductLineFlags);
  }
  const int productHeight = int(productLines) * productLineHeight;
  if (laid) laid->product = QRect(left, y, room, productHeight);
  y += productHeight + kAuditGap;

  const int codesHeight = labelHeight(m_mutedMeasure, texts.codes, room);
  if (laid) laid->codes = LaidText(texts.codes, QRect(left, y, room, codesHeight), true);
  y += codesHeight + kAuditGap;

  // The pills at their text's width (narrower when the row is), the arrow between them, in rows
  // that wrap, each part centred down its row. When both pills stand on one row for sure, that
  // row is as high as a pill on one line, whatever their widths.
  const int top = y + kAuditPairPadY;
  // Gives an upper bound for a pill's width, with the same padding and 2 extra pixels as pillSize
  // below, or -1 when the measure has no bound to offer. A -1 sends the row to the full layout.
  const auto pillAtMost = [&](const QString& text) {
    const qreal most = m_pillMeasure.widthAtMost(text);
    return most < 0 ? qreal(-1) : most + 2 * kAuditPillPadX + 2;
  };
  // With bounds of 100 and 120, the pair needs 100 + 120 + 18 + 2 * 8 = 254, which stands on one
  // row in a room of 372. As these are upper bounds, the real widths cannot make it wrap.
  const qreal beforeAtMost = pillAtMost(texts.before), afterAtMost = pillAtMost(texts.after);
  if (!laid && beforeAtMost >= 0 && afterAtMost >= 0 &&
      beforeAtMost + afterAtMost + kAuditArrow + 2 * kAuditPairGapX <= room) {
    // Must equal what the full layout gives for a single row: with a line height of 16, a pill is
    // 16 + 10 = 26, which beats the arrow's 18, and 2 is added above and below.
    y = top + std::max(m_pillMeasure.lineHeight() + 2 * kAuditPillPadY, kAuditArrow) +
        kAuditPairPadY;
  } else {
    const QFontMetrics pillMetrics(m_pill.font);
    const auto pillSize = [&](const QString& text) {
      const int natural = pillMetrics.horizontalAdvance(text) + 2 * kAuditPillPadX + 2;
      // A pill wider than the row is cut to the room, and its text then wraps inside it and makes
      // the pill taller.
      const int shown = std::min(natural, room);
      return QSize(
          shown, labelHeight(m_pillMeasure, text, shown - 2 * kAuditPillPadX) + 2 * kAuditPillPadY);
    };
    const QSize parts[] = {pillSize(texts.before), QSize(kAuditArrow, kAuditArrow),
                           pillSize(texts.after)};
    QRect placed[3];
    int rowTop = top, x = left, rowHeight = 0, rowStart = 0;
    // Runs when a row is complete, since its height is known only then. In a row 26 high, the 18
    // high arrow moves down by (26 - 18) / 2 = 4.
    const auto centreRow = [&](int end) {
      for (int i = rowStart; i < end; ++i)
        placed[i].translate(0, (rowHeight - placed[i].height()) / 2);
    };
    for (int i = 0; i < 3; ++i) {
      // The first part of a row is never moved on, so a part as wide as the room cannot leave an
      // empty row behind. In a room of 200, a pill of 100 and the arrow take the position to 134
      // from the left edge; an after pill of 90 would end at 224, so it starts the next row.
      if (i > rowStart && x + parts[i].width() > left + room) {
        centreRow(i);
        rowStart = i;
        x = left;
        rowTop += rowHeight + kAuditPairGapY;
        rowHeight = 0;
      }
      placed[i] = QRect(QPoint(x, rowTop), parts[i]);
      x += parts[i].width() + kAuditPairGapX;
      rowHeight = std::max(rowHeight, parts[i].height());
    }
    // The loop centres a row when the next one begins, so the last row is left to be centred here.
    centreRow(3);
    if (laid) {
      laid->before = placed[0];
      laid->arrow = placed[1];
      laid->after = placed[2];
      // The inset leaves the shown width less twice the padding, the very width pillSize measured
      // the text's height at.
      const auto pillText = [](const QString& text, const QRect& pill) {
        return LaidText(
            text, pill.adjusted(kAuditPillPadX, kAuditPillPadY, -kAuditPillPadX, -kAuditPillPadY),
            true);
      };
      laid->beforeText = pillText(texts.before, placed[0]);
      laid->afterText = pillText(texts.after, placed[2]);
    }
    y = rowTop + rowHeight + kAuditPairPadY;
  }

  if (texts.details) {
    // The gap belongs to the details, so a row without them ends right after the pills and the
    // bottom padding.
    y += kAuditGap;
    int detailsHeight = 0;
    if (laid) {
      laid->detailsPlain = *texts.details;
      // Painting needs the document itself, so it is built and kept. Sizing passes the same
      // builder to the measure, so that both heights come from documents made alike.
      laid->detailsText = plainLabelDocument(*texts.details, m_plain.font, room);
      detailsHeight = documentLabelHeight(*laid->detailsText);
      laid->details = QRect(left, y, room, detailsHeight);
    } else {
      detailsHeight = m_plainMeasure.documentHeight(*texts.details, room, plainLabelDocument);
    }
    y += detailsHeight;
  }
  const int height = y + kAuditPadY;
  if (laid) laid->box = QSize(width, height);
  return height;
}

int AuditRowPainter::height(const Laid& laid) {
  return laid.box.height();
}

std::optional<SelectableRowText> AuditRowPainter::selectableText(const Laid& laid) const {
  if (!laid.detailsText) return std::nullopt;
  // The rectangle is the one the details are painted in, so a label placed there covers exactly
  // the space that paint() leaves free when withSelectable is false.
  return SelectableRowText{laid.details, laid.detailsPlain, Qt::PlainText, m_plain,
                           laid.detailsPlain};
}

void AuditRowPainter::paint(QPainter& painter, QPoint topLeft, const Laid& laid,
                            bool withSelectable) const {
  painter.save();
  painter.translate(topLeft);
  paintBox(painter, QRect(QPoint(), laid.box), m_box);
  paintIcon(painter, laid.icon, delmora::icon::historyOutlined, kAuditIcon, m_icon);
  paintLabelText(painter, laid.title, m_bold);
  paintLabelText(painter, laid.time, m_muted);
  paintLabelText(painter, laid.branch, m_bold);
  // The clip to the product's rectangle must end before the codes and pills are drawn outside it,
  // hence the inner save and restore.
  painter.save();
  painter.setClipRect(laid.product, Qt::IntersectClip);
  painter.setFont(m_plain.font);
  painter.setPen(m_plain.color);
  for (const LaidText& line : laid.productLines) line.draw(painter);
  painter.restore();
  paintLabelText(painter, laid.codes, m_muted);
  for (const auto& [pill, text] :
       {std::pair{laid.before, &laid.beforeText}, std::pair{laid.after, &laid.afterText}}) {
    // A radius of half the height gives fully round ends, also on a pill made taller by wrapped
    // text.
    paintBox(painter, pill, {m_pillFill, m_pillBorder, pill.height() / 2.0});
    paintLabelText(painter, *text, m_pill);
  }
  paintIcon(painter, laid.arrow, delmora::icon::arrowForwardOutlined, kAuditArrow, m_arrow);
  if (laid.detailsText && withSelectable)
    paintLabelDocument(painter, laid.details, *laid.detailsText, m_plain.color);
  painter.restore();
}
