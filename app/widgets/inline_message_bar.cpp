/*
 * Shows a one-line message over a window through its overlay layer. `show` takes out the bar that
 * `on` finds, inserts a new one and starts its timer, whose timeout takes the bar out again.
 * `sizeHint`, `place` and `paintEvent` share one font and one padding, so the measured text is the
 * text drawn.
 */
#include "app/widgets/inline_message_bar.h"

#include <QPainter>
#include <algorithm>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kMargin = 16;
constexpr int kMessageMaxWidth = 640;
constexpr qreal kMessageRadius = 12;
constexpr QMargins kMessagePadding{16, 14, 16, 14};

}  // namespace

InlineMessageBar::InlineMessageBar() {
  setObjectName(u"inlineMessageBar"_s);
  setAttribute(Qt::WA_TranslucentBackground);
  delmora::setAccessibleLook(this, delmora::AccessibleLook::alert());
  m_life.setSingleShot(true);
  // The timer is a member, so a bar destroyed before its time takes the pending timeout with it.
  connect(&m_life, &QTimer::timeout, this,
          [this] { delmora::OverlayLayer::of(this).remove(this); });
}

InlineMessageBar* InlineMessageBar::on(QWidget* context) {
  for (delmora::OverlayEntry* entry : delmora::OverlayLayer::of(context).entries())
    if (auto* bar = qobject_cast<InlineMessageBar*>(entry)) return bar;
  return nullptr;
}

InlineMessageBar* InlineMessageBar::show(QWidget* context, const QString& message,
                                         std::chrono::milliseconds life) {
  delmora::OverlayLayer& layer = delmora::OverlayLayer::of(context);
  // The old bar goes first: `on` returns the first bar it meets, so with two in the layer it could
  // answer with the outdated one.
  if (InlineMessageBar* previous = on(context)) layer.remove(previous);
  auto* bar = new InlineMessageBar;
  bar->m_message = message;
  bar->setAccessibleName(message);
  // The message is set before this, since `sizeHint` measures it when the bar is placed.
  layer.insert(bar);
  delmora::announceShown(bar);
  bar->m_life.start(life);
  return bar;
}

QFont InlineMessageBar::messageFont() const {
  return delmora::Theme::of(this).text.bodyMedium.font(500);
}

QSize InlineMessageBar::sizeHint() const {
  const QFontMetrics metrics(messageFont());
  return {metrics.horizontalAdvance(m_message) + kMessagePadding.left() + kMessagePadding.right(),
          metrics.height() + kMessagePadding.top() + kMessagePadding.bottom()};
}

void InlineMessageBar::place(const QRect& windowRect) {
  const QSize hint = sizeHint();
  // The narrowest of three wins. A text needing 700 px gets 640 in a window 1000 wide, at x = 180;
  // in one 400 wide it gets 368, at x = 16.
  const int width = std::min({hint.width(), kMessageMaxWidth, windowRect.width() - 2 * kMargin});
  setGeometry((windowRect.width() - width) / 2, windowRect.height() - kMargin - hint.height(),
              width, hint.height());
}

void InlineMessageBar::paintEvent(QPaintEvent*) {
  const AppDelmoraColors p = paletteAt(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.surfaceRaised);
  // The pen straddles the outline, so half a pixel of inset keeps the 1 px border whole inside the
  // widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMessageRadius,
                          kMessageRadius);
  painter.setFont(messageFont());
  painter.setPen(p.textPrimary);
  const QRect line = rect().marginsRemoved(kMessagePadding);
  // The cut follows the width left inside the padding: 608 px in a bar of 640.
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(m_message, Qt::ElideRight, line.width()));
}
