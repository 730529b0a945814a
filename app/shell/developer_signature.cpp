/*
 * Draws the build's signature line, right-aligned within the widget. Measuring and painting take
 * the same font and text, so the hinted size fits what is drawn, and both read the theme anew each
 * time instead of keeping a font.
 */
#include "app/shell/developer_signature.h"

#include <QPainter>

#include "app/build_config.h"
#include "app/shell/shell_paint.h"
#include "app/widgets/themed_widgets.h"

using namespace Qt::StringLiterals;

namespace {

// Small, yet large enough to read: the line names who made the program.
QFont signatureFont(const QWidget* widget) {
  QFont font = delmora::Theme::of(widget).text.bodySmall.font(700);
  font.setPixelSize(11);
  return font;
}

}  // namespace

DeveloperSignature::DeveloperSignature(QWidget* parent) : QWidget(parent) {
  setObjectName(u"DeveloperSignature"_s);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize DeveloperSignature::sizeHint() const {
  // Two pixels wider than the measured text, which leaves the right-aligned line a little slack.
  return QFontMetrics(signatureFont(this)).size(0, QStringLiteral(TOLVARA_SIGNATURE_LINE)) +
         QSize(2, 0);
}

void DeveloperSignature::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(signatureFont(this));
  painter.setPen(DelmoraThemeContext::delmora(this).textSecondary);
  painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral(TOLVARA_SIGNATURE_LINE));
}
