/*
 * Paints a single elided text line over an input field and tells the layout how much room it
 * needs. Size hint and painting share labelFont() and kLabelInset, so a change to the font or the
 * inset has to suit both.
 */
#include "app/widgets/delmora_inputs.h"

#include <QPainter>

#include "app/widgets/shared_visuals.h"
#include "gallery/src/theme/theme.h"

using delmora::Theme;

namespace {
constexpr int kLabelInset = 4;  // from the left, and above the field
}

ThemeFieldLabel::ThemeFieldLabel(QString label, bool enabled, QWidget* parent)
    : QWidget(parent), m_enabled(enabled) {
  // The layout ignores the text's width and gives the row whatever the form has; the height stays
  // at the hint.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setLabel(std::move(label));
}

void ThemeFieldLabel::setLabel(const QString& label) {
  m_label = label;
  setVisible(!m_label.isEmpty());
  updateGeometry();
  update();
}

void ThemeFieldLabel::setFieldEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  update();
}

QColor ThemeFieldLabel::color() const {
  const AppDelmoraColors p = paletteAt(this);
  return m_enabled ? p.textSecondary : p.disabledText;
}

QFont ThemeFieldLabel::labelFont() const {
  return fontAt(Theme::of(this).text.bodyMedium, 13, 700);
}

QSize ThemeFieldLabel::sizeHint() const {
  if (m_label.isEmpty()) return {0, 0};
  const QFontMetrics metrics(labelFont());
  return {metrics.horizontalAdvance(m_label) + kLabelInset, metrics.height() + kLabelInset};
}

QSize ThemeFieldLabel::minimumSizeHint() const {
  // Zero width lets a long label shrink with its form; paintEvent then elides it.
  return {0, sizeHint().height()};
}

void ThemeFieldLabel::paintEvent(QPaintEvent*) {
  if (m_label.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(labelFont());
  painter.setPen(color());
  // Taking the inset off the bottom matches the height sizeHint adds, so the text keeps its full
  // font height.
  const QRect line = rect().adjusted(kLabelInset, 0, 0, -kLabelInset);
  const QString shown = painter.fontMetrics().elidedText(m_label, Qt::ElideRight, line.width());
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
