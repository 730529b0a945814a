#include "app/widgets/clamped_text.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "gallery/src/theme/theme_scope.h"

namespace {

// Breaks are chosen by the layout; a line feed in the text counts as a blank, or becomes the
// layout's forced line break.
QString laidOut(const QString& text, bool keepLineBreaks) {
  QString flat = text;
  flat.replace(u'\n', keepLineBreaks ? QChar(QChar::LineSeparator) : QChar(u' '));
  return flat;
}

}  // namespace

ClampedText::ClampedText(TextLookOf look, int maxLines, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_maxLines(std::max(1, maxLines)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
  const QString flat = laidOut(text, m_keepsLineBreaks);
  if (flat == m_text) return;
  m_text = flat;
  updateGeometry();
  update();
}

QStringList ClampedText::linesAt(int width) const {
  QStringList lines;
  if (m_text.isEmpty() || width <= 0) return lines;
  const QFont font = look().font;
  const QFontMetricsF metrics(font);
  QTextLayout layout(m_text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (int drawn = 0; drawn < m_maxLines; ++drawn) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = drawn == m_maxLines - 1;
    const bool more = line.textStart() + line.textLength() < m_text.size();
    if (last && more) {
      // What is left runs on in the last line, up to the ellipsis.
      QString rest = m_text.mid(line.textStart());
      rest.replace(QChar(QChar::LineSeparator), u' ');
      lines << metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
    } else {
      lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
  }
  layout.endLayout();
  return lines;
}

int ClampedText::heightForWidth(int width) const {
  return int(linesAt(width).size()) * QFontMetrics(look().font).lineSpacing();
}

QSize ClampedText::sizeHint() const {
  // Rounded up: the layout breaks at the text's exact width, and a width rounded down would
  // push the last word onto a line that is never drawn.
  const QFontMetricsF metrics(look().font);
  return {int(std::ceil(metrics.horizontalAdvance(m_text))),
          m_text.isEmpty() ? 0 : QFontMetrics(look().font).lineSpacing()};
}

QSize ClampedText::minimumSizeHint() const {
  // Room for a letter and the ellipsis: narrower than that, the text would be all cut.
  const QFontMetrics metrics(look().font);
  return {metrics.horizontalAdvance(QStringLiteral("M\u2026")), 0};
}

bool ClampedText::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    updateGeometry();
    update();
  }
  return QWidget::event(event);
}

void ClampedText::paintEvent(QPaintEvent*) {
  const TextLook shown = look();
  QPainter painter(this);
  painter.setFont(shown.font);
  painter.setPen(shown.color);
  const int lineHeight = QFontMetrics(shown.font).lineSpacing();
  int top = 0;
  for (const QString& line : shownLines()) {
    painter.drawText(QRect(0, top, width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    top += lineHeight;
  }
}
