/*
 * Provides the label, icon and tinted box that the other widgets build on, each styled by a
 * function called with the widget itself. The icon and the box call it on every paint, so a
 * repaint is enough to restyle them. The label has to copy the result into its font and palette,
 * and does so on construction and whenever an event calls for rereading the theme.
 */
#include "app/widgets/themed_widgets.h"

#include <QEvent>
#include <QPainter>

#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

QFont fontAt(const delmora::TextStyle& style, int pixelSize, int weight) {
  QFont font = style.font(weight);
  // Replaces the size from the style, while its family and the requested weight stay.
  font.setPixelSize(pixelSize);
  return font;
}

ThemedLabel::ThemedLabel(QString text, TextLookOf look, QWidget* parent)
    : QLabel(parent), m_look(std::move(look)) {
  // Its text may come from a reply, a file or the keyboard: shown as typed, never as markup.
  setTextFormat(Qt::PlainText);
  setText(text);
  applyLook();
}

bool ThemedLabel::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) applyLook();
  return QLabel::event(event);
}

int ThemedLabel::heightForWidth(int width) const {
  return m_heights.heightAt(*this, width, [this](int w) { return QLabel::heightForWidth(w); });
}

void ThemedLabel::applyLook() {
  const TextLook look = m_look(this);
  // Setting a font or palette sends change events and can trigger a new layout, so each is set
  // only when it differs.
  if (font() != look.font) setFont(look.font);
  QPalette colors = palette();
  if (colors.color(QPalette::WindowText) != look.color) {
    colors.setColor(QPalette::WindowText, look.color);
    colors.setColor(QPalette::Text, look.color);
    setPalette(colors);
  }
}

ThemedIcon::ThemedIcon(QString name, int px, ColorOf color, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_px(px), m_color(std::move(color)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ThemedIcon::setName(const QString& name) {
  if (name == m_name) return;
  m_name = name;
  update();
}

void ThemedIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  delmora::Icons::paint(painter, m_name, rect(), m_px, m_color(this));
}

// Takes a pointer to a palette member rather than a colour, so the fill is read from the palette
// in force at each paint.
BoxLookOf paletteBox(QColor AppDelmoraColors::*fill, qreal radius) {
  return [fill, radius](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.*fill, p.border, radius};
  };
}

TintedBox::TintedBox(BoxLookOf look, QWidget* parent) : QWidget(parent), m_look(std::move(look)) {}

void paintTintedBox(QPainter& painter, const QRectF& rect, const BoxLook& look) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(look.border, 1));
  painter.setBrush(look.fill);
  // A 1-wide line is centred on its path; moving that in by half a pixel keeps the border inside
  // the rectangle and sharp.
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
}

void TintedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintTintedBox(painter, rect(), m_look(this));
}
