#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "app/features/products/model/product_tax_dashboard_data.h"
#include "app/widgets/themed_widgets.h"

class DonutChart;
class ElidedText;

// The four statuses of a tax subject in the order every drawing of the dashboard takes them,
// with their fixed colours, the same in both themes.
namespace tax_status {
inline const QColor kCorrect{0x0F, 0x9F, 0x7A};
inline const QColor kPending{0x94, 0xA3, 0xB8};
inline const QColor kReceived{0x0E, 0xA5, 0xB7};
inline const QColor kAttention{0xD9, 0x9A, 0x22};
}  // namespace tax_status

// A 7 px dot in the status colour, the label taking the free width (cut with an ellipsis) and
// the count in bold at the right.
class TinyMetricLine final : public QWidget {
  Q_OBJECT
 public:
  TinyMetricLine(QColor color, QString label, QWidget* parent = nullptr);
  void setCount(qint64 count);
  QColor color() const { return m_color; }
  QString label() const;
  QString countText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_color;
  ElidedText* m_label;
  ThemedLabel* m_count;
};

// One subject: its donut of the current counts with the returned share at the centre, its label
// and one metric line per status.
class TaxDonutCard final : public TintedBox {
  Q_OBJECT
 public:
  explicit TaxDonutCard(QWidget* parent = nullptr);
  void setTopic(const ProductTaxTopicDashboardData& topic);
  DonutChart& donut() const { return *m_donut; }
  QString percentText() const;
  QString labelText() const;
  const QList<TinyMetricLine*>& lines() const { return m_lines; }

 private:
  DonutChart* m_donut;
  ThemedLabel* m_percent;
  ElidedText* m_label;
  QList<TinyMetricLine*> m_lines;
};

// One segment of a stacked bar: its width weight, colour and opacity. A bar without any count
// is one segment in the theme's highest surface-container colour (`track`).
struct StackedBarSegment {
  qint64 weight = 0;
  QColor color;
  double opacity = 1;
  bool track = false;
  bool operator==(const StackedBarSegment&) const = default;
};

// The segments of a bar of `counts`: each status whose share of the total (of 1 without a total)
// is above 0 weighs its share × 1000 rounded, at least 1; a faded bar draws them at 32 %.
QList<StackedBarSegment> stackedBarSegments(const ProductTaxStatusCountsData& counts, bool faded);

// A 7 px bar with fully rounded ends split among the statuses.
class TaxStackedBar final : public QWidget {
  Q_OBJECT
 public:
  explicit TaxStackedBar(QWidget* parent = nullptr);
  void setCounts(const ProductTaxStatusCountsData& counts, bool faded);
  const QList<StackedBarSegment>& segments() const { return m_segments; }
  QSize sizeHint() const override { return {60, 7}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<StackedBarSegment> m_segments;
};

// The change in applied products since the first snapshot: "novo" without one, else
// "+{d} aplic." for a gain or none and "{d} aplic." for a loss.
QString taxChangeText(const ProductTaxTopicDashboardData& topic);

// One subject's first and current bars with its change.
class TaxEvolutionRow final : public QWidget {
  Q_OBJECT
 public:
  explicit TaxEvolutionRow(QWidget* parent = nullptr);
  void setTopic(const ProductTaxTopicDashboardData& topic);
  TaxStackedBar& initialBar() const { return *m_initial; }
  TaxStackedBar& currentBar() const { return *m_current; }
  QString changeText() const;
  QColor changeColor() const;

 private:
  ElidedText* m_label;
  TaxStackedBar *m_initial, *m_current;
  ThemedLabel* m_change;
  ProductTaxTopicDashboardData m_topic;
};

// "Evolucao inicial x atual" with the earliest capture date, then one row per subject.
class TaxEvolutionCard final : public TintedBox {
  Q_OBJECT
 public:
  explicit TaxEvolutionCard(QWidget* parent = nullptr);
  void setTopics(const QList<ProductTaxTopicDashboardData>& topics);
  QString capturedText() const;
  const QList<TaxEvolutionRow*>& rows() const { return m_rows; }

 private:
  ThemedLabel* m_captured;
  QList<TaxEvolutionRow*> m_rows;
};
