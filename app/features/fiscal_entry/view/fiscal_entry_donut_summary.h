#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/features/fiscal_entry/model/fiscal_entry_model.h"

class DonutChart;
class QLabel;
class SwitchLayout;
class ThemedLabel;
class WrapLayout;

// One entry of the legend: a 10 px dot in its colour, then "label: count". The colour is read
// from the theme in force as the dot is painted.
class FiscalEntryDonutLegendItem final : public QWidget {
  Q_OBJECT
 public:
  using ColorAt = std::function<QColor(const QWidget*)>;
  FiscalEntryDonutLegendItem(QString label, qint64 count, ColorAt color, QWidget* parent = nullptr);
  QString text() const;
  QColor color() const { return m_color(this); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorAt m_color;
  ThemedLabel* m_label;
};

// What the summary shows.
struct FiscalEntryDonutSummaryInput {
  int queueCount = 0;
  qint64 launchedToday = 0;
  QList<FiscalEntryDonutCount> segments;
  bool operator==(const FiscalEntryDonutSummaryInput&) const = default;
};

// "Situacao das notas": the queue by situation as a ring of 150 px with the number of invoices in
// treatment at its centre, a line on the day's launches and a legend of the shown parts. The
// chart stands left of the texts from 760 wide, centred above them below. The legend is made
// again only when what it shows changes; a change of theme recolours the ring in place.
class FiscalEntryDonutSummary final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FiscalEntryDonutSummary)
 public:
  explicit FiscalEntryDonutSummary(QWidget* parent = nullptr);
  void render(const FiscalEntryDonutSummaryInput& input);

  const DonutChart& chart() const { return *m_chart; }
  QString centreText() const;
  QString line() const;
  QList<FiscalEntryDonutLegendItem*> legend() const;
  bool chartBesideTexts() const;
  // What is inside the card's padding: the width the layouts go by.
  const QWidget& content() const { return *m_content; }

 protected:
  bool event(QEvent* event) override;

 private:
  void showInput();
  void recolour();

  FiscalEntryDonutSummaryInput m_input;
  QWidget* m_content;
  SwitchLayout* m_row;
  DonutChart* m_chart;
  ThemedLabel* m_centre;
  ThemedLabel* m_line;
  QWidget* m_legendHolder;
  WrapLayout* m_legend;
};
