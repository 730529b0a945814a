#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/products/view/product_charts.h"
#include "app/widgets/themed_widgets.h"

class ElidedText;
class QVariantAnimation;
namespace delmora {
class DIconButton;
}

// A bar row of an indicator card: the label, a 5 px bar filled to the ratio (clamped) and the
// percentage of the unclamped ratio.
class CompactProductChartBar final : public QWidget {
  Q_OBJECT
 public:
  explicit CompactProductChartBar(QWidget* parent = nullptr);
  void setBar(const ProductChartBar& bar);
  const ProductChartBar& bar() const { return m_bar; }
  QString percentText() const;
  // The filled part of the bar's track, in the row's coordinates.
  QRectF fillRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF trackRect() const;

  ProductChartBar m_bar;
  ElidedText* m_label;
  ThemedLabel* m_percent;
};

// One indicator card: a tinted gradient card with its icon badge, title, subtitle and value,
// then its bars.
class ProductChartCard final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductChartCard(QWidget* parent = nullptr);
  void setChart(const ProductChart& chart);
  const ProductChart& chart() const { return m_chart; }
  QString valueText() const;
  QList<CompactProductChartBar*> bars() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProductChart m_chart;
  ThemedIcon* m_icon;
  ElidedText *m_title, *m_subtitle;
  ThemedLabel* m_value;
  QWidget* m_bars;
};

// The indicator cards: one row of equal shares from 1120 wide; narrower, a pager of one card
// per page, each page 88 % of the width so the next card shows at the side, moved by the two
// arrows or by swiping. Its page survives a switch between the two layouts.
class ProductChartsCarousel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowFromWidth = 1120;
  static constexpr double kPageShare = 0.88;

  explicit ProductChartsCarousel(QWidget* parent = nullptr);
  void setCharts(const QList<ProductChart>& charts);
  // Back to the first page at once, as a carousel opened anew.
  void reset();
  // Slides the pager by `delta` pages, kept within the cards.
  void move(int delta);

  bool isPaged() const { return width() < kRowFromWidth; }
  int page() const { return m_page; }
  int pageWidth() const;
  const QList<ProductChartCard*>& cards() const { return m_cards; }
  delmora::DIconButton& previousArrow() const { return *m_previous; }
  delmora::DIconButton& nextArrow() const { return *m_next; }
  // The height its cards need: 58 + 20 per bar of the fullest card, within 108 .. 126.
  static int heightFor(const QList<ProductChart>& charts);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void place();
  void setPage(int page);
  void slideTo(double offset);
  void renderArrows();

  QList<ProductChartCard*> m_cards;
  QWidget* m_viewport;
  delmora::DIconButton *m_previous, *m_next;
  QVariantAnimation* m_slide;
  int m_page = 0;
  double m_offset = 0;  // the pager's scroll, in pixels
  std::optional<double> m_dragFrom;
  double m_dragOffset = 0;
};
