#pragma once

#include <QString>
#include <QWidget>

#include "app/widgets/themed_widgets.h"

// One line of text in a theme look that ends in an ellipsis when its cell is narrower, so a
// fixed-width column never cuts a letter in half. It keeps the whole text and, while cut and
// given no tooltip of its own, shows it whole as its tooltip.
class ElidedText final : public QWidget {
  Q_OBJECT
 public:
  explicit ElidedText(TextLookOf look, QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return m_text; }
  bool elided() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TextLookOf m_look;
  QString m_text;
};
