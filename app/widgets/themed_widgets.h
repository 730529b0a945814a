#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

#include "app/records/health_state.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/label_height_memo.h"

// The pieces the app's small components are made of: texts, icons and tinted boxes that take
// their font and colours from the theme in force each time it changes, so none of them keeps a
// colour of its own.

// A text style's font at a size of its own, in logical pixels.
QFont fontAt(const delmora::TextStyle& style, int pixelSize, int weight);

struct TextLook {
  QFont font;
  QColor color;
};
using TextLookOf = std::function<TextLook(const QWidget* context)>;

// A label whose font and colour follow the theme.
class ThemedLabel final : public QLabel {
  Q_OBJECT
 public:
  ThemedLabel(QString text, TextLookOf look, QWidget* parent = nullptr);
  // Reads the look again, for a look that depends on more than the theme.
  void refreshLook() { applyLook(); }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;

 private:
  void applyLook();
  TextLookOf m_look;
  mutable LabelHeightMemo m_heights;
};

using ColorOf = std::function<QColor(const QWidget* context)>;

// One bundled icon at a fixed size in a theme colour.
class ThemedIcon final : public QWidget {
  Q_OBJECT
 public:
  ThemedIcon(QString name, int px, ColorOf color, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {m_px, m_px}; }
  const QString& name() const { return m_name; }
  void setName(const QString& name);
  QColor color() const { return m_color(this); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_name;
  int m_px;
  ColorOf m_color;
};

struct BoxLook {
  QColor fill;
  QColor border;
  qreal radius = 8;
};
using BoxLookOf = std::function<BoxLook(const QWidget* context)>;

// A box filled with one palette colour and bordered in the palette's border colour.
BoxLookOf paletteBox(QColor AppDelmoraColors::*fill, qreal radius);

// The rounded box of `look` filling `rect`, its border a pixel wide inside it, as a TintedBox
// there paints it.
void paintTintedBox(QPainter& painter, const QRectF& rect, const BoxLook& look);

// A rounded box, filled and bordered in theme colours, around whatever layout it is given.
class TintedBox : public QWidget {
  Q_OBJECT
 public:
  explicit TintedBox(BoxLookOf look, QWidget* parent = nullptr);
  BoxLook look() const { return m_look(this); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BoxLookOf m_look;
};

// The app palette in force at `context`.
inline AppDelmoraColors paletteAt(const QWidget* context) {
  return DelmoraThemeContext::delmora(context);
}
