#pragma once

#include <QWidget>

class QVBoxLayout;

// A screen's card: the theme's card colour, border and corner radius over a faint shadow, with a
// column inside whose padding tightens under the dense theme.
class SurfaceCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SurfaceCard(QWidget* parent = nullptr);
  QVBoxLayout& column() const { return *m_column; }
  // Fills `holder` with a card, so a section can be placed by its screen's layouts as a plain
  // widget; returns the card's column.
  static QVBoxLayout& fill(QWidget* holder);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyDensity();
  QVBoxLayout* m_column;
};
