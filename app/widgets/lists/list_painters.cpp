#include "app/widgets/lists/list_painters.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QWidget>

#include "app/widgets/check_box_palette.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

namespace {

constexpr int kThumb = 20, kTrackInset = 3;

}  // namespace

QColor colorOver(const QColor& below, const QColor& above) {
  const qreal a = above.alphaF();
  return QColor::fromRgbF(below.redF() * (1 - a) + above.redF() * a,
                          below.greenF() * (1 - a) + above.greenF() * a,
                          below.blueF() * (1 - a) + above.blueF() * a, below.alphaF());
}

bool paintElidedText(QPainter& painter, const QRect& box, const QString& text,
                     Qt::Alignment alignment) {
  const QFontMetrics metrics(painter.font());
  const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
  painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
  return shown != text;
}

bool textIsElided(const QFont& font, const QString& text, int width) {
  return QFontMetrics(font).horizontalAdvance(text) > width;
}

int paintWrappedText(QPainter* painter, const QFont& font, const QRect& box, const QString& text,
                     int maxLines) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetricsF metrics(font);
  if (painter) painter->setFont(font);
  int lines = 0;
  qreal y = box.top();
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid() && lines < maxLines;
       line = layout.createLine()) {
    line.setLineWidth(box.width());
    ++lines;
    const bool last = lines == maxLines && line.textStart() + line.textLength() < text.size();
    if (painter) {
      const QString part =
          last ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width())
               : text.mid(line.textStart(), line.textLength()).trimmed();
      painter->drawText(QRectF(box.left(), y, box.width(), metrics.lineSpacing()),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, part);
    }
    y += metrics.lineSpacing();
  }
  layout.endLayout();
  return std::max(lines, 1);
}

QSize chipSize(const ChipLook& look, const QString& text, int maxWidth) {
  const QFontMetrics metrics(look.font);
  const int icon = look.icon.isEmpty() ? 0 : look.iconPx + look.gap;
  // A pixel to spare: the advance is rounded, and a chip cut by it would show an ellipsis.
  const int width = 2 * look.padX + icon + metrics.horizontalAdvance(text) + 1;
  const int height =
      2 * look.padY + std::max(metrics.height(), look.icon.isEmpty() ? 0 : look.iconPx);
  return {std::min(width, maxWidth), height};
}

void paintChip(QPainter& painter, const QRect& box, const ChipLook& look, const QString& text) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(look.border.isValid() ? QPen(look.border, 1) : QPen(Qt::NoPen));
  painter.setBrush(look.fill);
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
  int x = box.left() + look.padX;
  if (!look.icon.isEmpty()) {
    const QRectF mark(x, box.center().y() + 1 - look.iconPx / 2.0, look.iconPx, look.iconPx);
    delmora::Icons::paint(painter, look.icon, mark, look.iconPx, look.iconColor);
    x += look.iconPx + look.gap;
  }
  painter.setFont(look.font);
  painter.setPen(look.text);
  paintElidedText(painter, QRect(x, box.top(), box.right() - look.padX - x + 1, box.height()),
                  text);
  painter.restore();
}

QRect tickBoxRect(const QRect& cell, const QWidget* widget, bool centred, int inset) {
  const QStyle* style = widget->style();
  const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                   style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
  const QRect room = cell.adjusted(inset, 0, 0, 0);
  const int x = centred ? room.left() + (room.width() - size.width()) / 2 : room.left();
  return {QPoint(x, cell.top() + (cell.height() - size.height()) / 2), size};
}

void paintTickBox(QPainter& painter, const QRect& box, Qt::CheckState state, bool enabled,
                  const QWidget* widget) {
  QStyleOptionButton option;
  option.initFrom(widget);
  option.rect = box;
  option.palette = checkBoxPalette(widget->palette(), paletteAt(widget));
  option.state = QStyle::State_None;
  if (enabled) option.state |= QStyle::State_Enabled;
  option.state |= state == Qt::Checked            ? QStyle::State_On
                  : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                  : QStyle::State_Off;
  widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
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
  painter.setBrush(on ? theme.colors.primary : off);
  const qreal radius = track.height() / 2.0;
  painter.drawRoundedRect(QRectF(track), radius, radius);
  const qreal travel = track.width() - 2 * kTrackInset - kThumb;
  const QRectF thumb(track.left() + kTrackInset + (on ? travel : 0), track.top() + kTrackInset,
                     kThumb, kThumb);
  delmora::paintSoftShadow(painter, thumb, kThumb / 2.0, QColor(0, 0, 0, 31), 1, 4);
  painter.setBrush(enabled ? theme.greys.thumb : theme.greys.thumbDisabled);
  painter.drawEllipse(thumb);
  painter.restore();
}
