/*
 * Free functions that measure and paint the parts of list cells directly with a painter: frames,
 * text, chips, tick boxes and switches. Measuring and painting come in pairs that must agree, so a
 * rectangle or size from one function is meant for its painting partner, and both have to change
 * together. Tall fills and shapes are cut into bands to keep each below the row count at which the
 * raster engine goes to threads. Functions that change clip, pen or hints mostly save and restore
 * the painter around it; the plain text ones leave that to the caller.
 */
#include "app/widgets/lists/list_painters.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

#include "app/widgets/lists/shaped_texts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

namespace {

constexpr int kThumb = 20, kTrackInset = 3;
constexpr qreal kTickRadius = 3;
// Below the raster engine's count of rows it shares among threads.
constexpr int kFillBand = 64;

}  // namespace

// Weights each channel by the upper colour's alpha: white at 0.25 over opaque black gives 0.25 in
// every channel. The result keeps the lower colour's alpha, so it is opaque when that one is.
QColor colorOver(const QColor& below, const QColor& above) {
  const qreal a = above.alphaF();
  return QColor::fromRgbF(below.redF() * (1 - a) + above.redF() * a,
                          below.greenF() * (1 - a) + above.greenF() * a,
                          below.blueF() * (1 - a) + above.blueF() * a, below.alphaF());
}

// Bands meet without overlapping, so a translucent colour is not blended twice: 150 rows become
// 64, 64 and 22. A rectangle with no height draws nothing.
void fillInBands(QPainter& painter, const QRect& rect, const QColor& color) {
  for (int top = rect.top(); top <= rect.bottom(); top += kFillBand)
    painter.fillRect(
        QRect(rect.left(), top, rect.width(), std::min(kFillBand, rect.bottom() - top + 1)), color);
}

void paintInBands(QPainter& painter, const QRect& rect, const std::function<void()>& paint) {
  // A band of a shape's rows still leaves the pixels in it several spans each.
  constexpr int kShapeBand = kFillBand / 4;
  // The whole of `paint` runs once for each band, with the clip choosing what lands: 40 rows mean
  // three runs, of 16, 16 and 8. It must therefore draw the same thing every time and change
  // nothing outside the painter.
  for (int top = rect.top(); top <= rect.bottom(); top += kShapeBand) {
    painter.save();
    painter.setClipRect(
        QRect(rect.left(), top, rect.width(), std::min(kShapeBand, rect.bottom() - top + 1)),
        Qt::IntersectClip);
    paint();
    painter.restore();
  }
}

void paintAsWidget(QPainter& painter, const QRect& rect, const std::function<void()>& paint) {
  painter.save();
  painter.translate(rect.topLeft());
  // Set after the translation, so the clip is in the cell's own coordinates, starting at 0,0 as a
  // widget's do. Intersecting keeps whatever clip the caller already had.
  painter.setClipRect(QRect(QPoint(), rect.size()), Qt::IntersectClip);
  // Clears every hint the caller had on, so that only text antialiasing reaches `paint`.
  painter.setRenderHints(painter.renderHints(), false);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paint();
  painter.restore();
}

void paintFrame(QPainter& painter, const QRect& rect, const QColor& color) {
  if (rect.isEmpty()) return;
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
  // With one row, top and bottom are the same line, and a second fill would deepen a translucent
  // colour.
  if (rect.height() == 1) return;
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
  // The sides leave out the corner rows, already filled above. At a height of 2 nothing remains
  // and the band loop does not run.
  const QRect sides(rect.left(), rect.top() + 1, 1, rect.height() - 2);
  fillInBands(painter, sides, color);
  if (rect.width() > 1) fillInBands(painter, sides.translated(rect.width() - 1, 0), color);
}

QString onOneLine(QString text) {
  text.replace(u'\n', u' ');
  text.replace(QChar::LineSeparator, u' ');
  return text;
}

bool paintElidedText(QPainter& painter, const QRect& box, const QString& text,
                     Qt::Alignment alignment) {
  const QFontMetrics metrics(painter.font());
  // Measured as drawn: a break shows as a blank, which takes room.
  const QString line = onOneLine(text);
  const QString shown = metrics.elidedText(line, Qt::ElideRight, box.width());
  painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
  // Compared with the one-line form, not with `text`, so a replaced line break alone does not
  // count as a cut.
  return shown != line;
}

bool textIsElided(const QFont& font, const QString& text, int width) {
  return QFontMetrics(font).horizontalAdvance(onOneLine(text)) > width;
}

QStringList wrappedLines(const QFont& font, int width, const QString& text, int maxLines) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetricsF metrics(font);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines;
       line = layout.createLine()) {
    // A line holds no text until it has a width, so its start and length are read only after this.
    line.setLineWidth(width);
    // The last line allowed takes all the text from its start and elides that, rather than its own
    // wrapped part, so the ellipsis shows that more follows. With room for two lines and text for
    // five, the second is cut this way.
    const bool last =
        lines.size() + 1 == maxLines && line.textStart() + line.textLength() < text.size();
    lines.append(last ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width)
                      : text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

// A null painter only measures: the count comes from the same wrapping as the painting, so a
// height worked out from it fits what is drawn later. It is at least 1, even when no line was laid
// out.
int paintWrappedText(QPainter* painter, const QFont& font, const QRect& box, const QString& text,
                     int maxLines) {
  const QStringList lines = wrappedLines(font, box.width(), text, maxLines);
  if (painter) {
    painter->setFont(font);
    const qreal spacing = QFontMetricsF(font).lineSpacing();
    qreal y = box.top();
    for (const QString& part : lines) {
      painter->drawText(QRectF(box.left(), y, box.width(), spacing),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, part);
      y += spacing;
    }
  }
  return std::max(int(lines.size()), 1);
}

// With padX 8, an icon of 12, a gap of 4 and an advance of 40, the width is 16 + 16 + 40 + 1 = 73.
// A smaller `maxWidth` caps it, and the text is then elided when painted; the height does not
// change.
QSize chipSize(const ChipLook& look, const QString& text, int maxWidth, ShapedTexts* texts) {
  const QFontMetrics metrics(look.font);
  const int icon = look.icon.isEmpty() ? 0 : look.iconPx + look.gap;
  const int advance = texts ? texts->width(look.font, text) : metrics.horizontalAdvance(text);
  // A pixel to spare: the advance is rounded, and a chip cut by it would show an ellipsis.
  const int width = 2 * look.padX + icon + advance + 1;
  const int height =
      2 * look.padY + std::max(metrics.height(), look.icon.isEmpty() ? 0 : look.iconPx);
  return {std::min(width, maxWidth), height};
}

void paintChip(QPainter& painter, const QRect& box, const ChipLook& look, const QString& text,
               ShapedTexts* texts) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(look.border.isValid() ? QPen(look.border, 1) : QPen(Qt::NoPen));
  painter.setBrush(look.fill);
  // Half a pixel inwards, so that the one-pixel border, centred on the path, covers whole pixels
  // inside the box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
  int x = box.left() + look.padX;
  if (!look.icon.isEmpty()) {
    // QRect's centre rounds down: for a box 20 high from 0 it is 9, and the added 1 gives the true
    // middle, 10.
    const QRectF mark(x, box.center().y() + 1 - look.iconPx / 2.0, look.iconPx, look.iconPx);
    delmora::Icons::paint(painter, look.icon, mark, look.iconPx, look.iconColor);
    x += look.iconPx + look.gap;
  }
  painter.setFont(look.font);
  painter.setPen(look.text);
  // The closing 1 makes up for QRect's right edge being the last pixel inside. In a chip 73 wide
  // from 0, with text starting at 24 and padX 8, the room is 72 - 8 - 24 + 1 = 41: the advance of
  // 40 and its spare pixel.
  const QRect room(x, box.top(), box.right() - look.padX - x + 1, box.height());
  if (texts)
    texts->drawElided(painter, room, text);
  else
    paintElidedText(painter, room, text);
  painter.restore();
}

QRect tickBoxRect(const QRect& cell, const QWidget* widget, bool centred, int inset) {
  const QStyle* style = widget->style();
  const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                   style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
  // The inset narrows the room from the left only, so a centred box moves right by half of it.
  const QRect room = cell.adjusted(inset, 0, 0, 0);
  const int x = centred ? room.left() + (room.width() - size.width()) / 2 : room.left();
  return {QPoint(x, cell.top() + (cell.height() - size.height()) / 2), size};
}

void paintTickBox(QPainter& painter, const QRect& box, Qt::CheckState state, bool enabled,
                  const QWidget* widget) {
  // Drawn here rather than by the style, whose mark is a shade darker than its colour and fades
  // into the dark theme's cards: a ticked box is filled with the brand colour and carries the
  // a white mark (5:1 on it in both themes), an empty one is an outline in the muted text colour.
  const AppDelmoraColors p = paletteAt(widget);
  // Partly checked counts as on: it gets the same fill as checked and differs only in its mark.
  const bool on = state != Qt::Unchecked;
  const QColor fill = !on ? p.card : enabled ? p.brand : p.disabledFill;
  const QColor outline = !enabled ? p.disabledText : on ? fill : p.textMuted;
  const QColor mark = enabled ? QColor(Qt::white) : p.disabledText;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(outline, 1.5));
  painter.setBrush(fill);
  // Half the pen's width, so the outline's outer edge meets the box.
  const QRectF frame = QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75);
  painter.drawRoundedRect(frame, kTickRadius, kTickRadius);
  // The mark is stroked two pixels wide: an icon's thinner strokes blur at this size.
  painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const qreal w = frame.width(), h = frame.height();
  const QPointF at = frame.topLeft();
  if (state == Qt::Checked) {
    // Points are fractions of the frame, so the tick scales with the style's indicator size.
    const QPointF tick[] = {at + QPointF(0.24 * w, 0.52 * h), at + QPointF(0.43 * w, 0.70 * h),
                            at + QPointF(0.77 * w, 0.32 * h)};
    painter.drawPolyline(tick, 3);
  } else if (state == Qt::PartiallyChecked) {
    const qreal y = frame.center().y();
    painter.drawLine(QPointF(frame.left() + 0.25 * w, y), QPointF(frame.right() - 0.25 * w, y));
  }
  painter.restore();
}

QRect switchTrackRect(const QRect& cell, int inset) {
  return {QPoint(cell.left() + inset, cell.top() + (cell.height() - kSwitchTrackSize.height()) / 2),
          kSwitchTrackSize};
}

void paintSwitchTrack(QPainter& painter, const QRect& track, bool on, bool enabled,
                      const delmora::Theme& theme) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QColor off = enabled ? theme.greys.trackOff : theme.greys.trackOffDisabled;
  const qreal radius = track.height() / 2.0;
  // How far the thumb slides between off and on, keeping the same inset at both ends: a track 46
  // wide would give 46 - 6 - 20 = 20.
  const qreal travel = track.width() - 2 * kTrackInset - kThumb;
  const QRectF thumb(track.left() + kTrackInset + (on ? travel : 0), track.top() + kTrackInset,
                     kThumb, kThumb);
  // The thumb's shadow stays inside the track; the margin keeps every edge's blending.
  paintInBands(painter, track.adjusted(-kTrackInset, -kTrackInset, kTrackInset, kTrackInset), [&] {
    painter.setBrush(on ? theme.colors.primary : off);
    painter.drawRoundedRect(QRectF(track), radius, radius);
    delmora::paintSoftShadow(painter, thumb, kThumb / 2.0, QColor(0, 0, 0, 31), 1, 4);
    painter.setBrush(enabled ? theme.greys.thumb : theme.greys.thumbDisabled);
    painter.drawEllipse(thumb);
  });
  painter.restore();
}
