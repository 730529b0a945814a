/*
 * Measures and paints the toast card. Width drives everything: the text column is what the
 * margins, badge and gaps leave, title and message are wrapped to it, and their line counts give
 * the height. Painting wraps the text again with the same helpers and fonts, so measuring and
 * painting must change together or text will be cut off.
 */
#include "gallery/src/feedback/notification_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

namespace delmora {

namespace {

constexpr int kOuterX = 8, kOuterY = 4;  // the card's own margins
constexpr int kSpace = 8;                // above and below the row
constexpr int kRowLeft = 12, kRowTop = 10, kRowRight = 12, kRowBottom = 8;
constexpr int kBadge = 32, kBadgeGap = 12, kTitleGap = 4;
constexpr qreal kMessageLineHeight = 1.35;

// Breaks `text` into lines no wider than `width`; at most `maxLines` (0: no limit), the last
// one elided when text remains.
QStringList wrap(const QString& text, const QFont& font, qreal width, int maxLines) {
  QStringList lines;
  if (text.isEmpty() || width <= 0) return lines;
  QTextLayout layout(text, font);
  QTextOption option;
  // A word too long for the line is split instead of running past the edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before the line's length is read, since it decides how much text the
    // line takes.
    line.setLineWidth(width);
    // The last allowed line takes all remaining text and is elided only if that is too wide; text
    // that fits is kept whole.
    if (maxLines > 0 && lines.size() == maxLines - 1) {
      const QString rest = text.mid(line.textStart());
      lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

}  // namespace

DNotificationCard::DNotificationCard(QColor kindColor, QString title, QString message, QString icon,
                                     QWidget* parent)
    : QWidget(parent),
      m_kindColor(kindColor),
      m_title(std::move(title)),
      m_message(std::move(message)),
      m_icon(std::move(icon)) {
  setAttribute(Qt::WA_TranslucentBackground);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // Read as an alert named by its title (its message when it has none), the message told after.
  setAccessibleLook(this, AccessibleLook::alert());
  setAccessibleName(m_title.isEmpty() ? m_message : m_title);
  // Without a title the message is already the name, so it isn't repeated as the description.
  if (!m_title.isEmpty()) setAccessibleDescription(m_message);
}

void DNotificationCard::setOpacity(qreal opacity) {
  m_opacity = opacity;
  update();
}

QFont DNotificationCard::titleFont() const {
  TextStyle style = Theme::of(this).text.titleSmall;
  style.size = 16;
  return style.font(600);
}

QFont DNotificationCard::messageFont() const {
  TextStyle style = Theme::of(this).text.bodyMedium;
  // The same 14 is written into the line height in heightForWidth() and paintEvent(); change all
  // three together.
  style.size = 14;
  return style.font();
}

int DNotificationCard::textWidth(int width) const {
  // A 520 px card leaves 520 - 16 - 12 - 32 - 12 - 12 = 436 px for text.
  return width - 2 * kOuterX - kRowLeft - kBadge - kBadgeGap - kRowRight;
}

QStringList DNotificationCard::messageLines(int width) const {
  return wrap(m_message, messageFont(), textWidth(width), 2);
}

QStringList DNotificationCard::titleLines(int width) const {
  return wrap(m_title, titleFont(), textWidth(width), 0);
}

int DNotificationCard::heightForWidth(int width) const {
  const qreal titleHeight = titleLines(width).size() * QFontMetricsF(titleFont()).height();
  const qreal messageHeight = messageLines(width).size() * 14 * kMessageLineHeight;
  const qreal column = titleHeight + (messageHeight > 0 ? kTitleGap + messageHeight : 0);
  // The fixed parts add up to 42. One message line without a title gives a column of 22.9, so the
  // badge's 32 wins and the height is 74; two lines give 41.8, rounded up to 42, and a height of
  // 84.
  return 2 * kOuterY + 2 * kSpace + kRowTop + kRowBottom + qCeil(qMax<qreal>(kBadge, column));
}

QSize DNotificationCard::sizeHint() const {
  return QSize(520, heightForWidth(520));
}

void DNotificationCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(m_opacity);
  // The outer margins stay unfilled, leaving room for the shadow inside the widget.
  const QRectF card = QRectF(rect()).adjusted(kOuterX, kOuterY, -kOuterX, -kOuterY);

  paintSoftShadow(painter, card, 16, QColor(0, 0, 0, 31), 4, 8);
  const ComponentGreys& greys = Theme::of(this).greys;
  painter.setPen(QPen(greys.toastBorder, 1));
  painter.setBrush(greys.toastCard);
  // The half-pixel inset keeps the 1 px border within the card and on whole pixels.
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

  const QPointF row(card.left() + kRowLeft, card.top() + kSpace + kRowTop);
  const QRectF badge(row, QSizeF(kBadge, kBadge));
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(m_kindColor, 0.10));
  painter.drawEllipse(badge);
  Icons::paint(painter, m_icon, badge, 18, m_kindColor);

  const qreal textLeft = badge.right() + kBadgeGap;
  // This local hides the widget's width(), so the wrapping calls below must say this->width();
  // passing the text width would subtract the margins twice.
  const qreal width = textWidth(this->width());
  qreal y = row.y();
  painter.setPen(greys.toastText);
  painter.setFont(titleFont());
  const QFontMetricsF titleMetrics(titleFont());
  for (const QString& line : titleLines(this->width())) {
    painter.drawText(QRectF(textLeft, y, width, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, line);
    y += titleMetrics.height();
  }
  const QStringList lines = messageLines(this->width());
  if (lines.isEmpty()) return;
  // The gap is added even when there is no title, as heightForWidth() counts it.
  y += kTitleGap;
  painter.setFont(messageFont());
  const qreal lineHeight = 14 * kMessageLineHeight;
  for (const QString& line : lines) {
    painter.drawText(QRectF(textLeft, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     line);
    y += lineHeight;
  }
}

}  // namespace delmora
