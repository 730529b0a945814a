#include "app/widgets/clamped_text.h"

#include <QPainter>
#include <QTextLayout>

#include "gallery/src/theme/theme_scope.h"

ClampedText::ClampedText(TextLookOf look, int maxLines, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_maxLines(maxLines) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
  if (text == m_text) return;
  m_text = text;
  updateGeometry();
  update();
}

QStringList ClampedText::linesFor(int width) const {
  QStringList lines;
  if (m_text.isEmpty() || width <= 0) return lines;
  const QFont font = m_look(this).font;
  QTextLayout layout(m_text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() + 1 == m_maxLines) {
      // The last line allowed takes the rest of the text, cut to the width.
      const QString rest = m_text.mid(line.textStart()).simplified();
      lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
      break;
    }
    lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

QStringList ClampedText::shownLines() const {
  return linesFor(width());
}

int ClampedText::heightForWidth(int width) const {
  const QFontMetrics metrics(m_look(this).font);
  return int(std::max<qsizetype>(1, linesFor(width).size())) * metrics.lineSpacing();
}

QSize ClampedText::sizeHint() const {
  const QFontMetrics metrics(m_look(this).font);
  const int width = std::min(metrics.horizontalAdvance(m_text), 480);
  return {width, heightForWidth(std::max(width, 1))};
}

QSize ClampedText::minimumSizeHint() const {
  return {0, QFontMetrics(m_look(this).font).lineSpacing()};
}

bool ClampedText::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    updateGeometry();
    update();
  }
  return QWidget::event(event);
}

void ClampedText::paintEvent(QPaintEvent*) {
  const TextLook look = m_look(this);
  QPainter painter(this);
  painter.setFont(look.font);
  painter.setPen(look.color);
  const QFontMetrics metrics(look.font);
  int y = 0;
  for (const QString& line : linesFor(width())) {
    painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                     line);
    y += metrics.lineSpacing();
  }
}
