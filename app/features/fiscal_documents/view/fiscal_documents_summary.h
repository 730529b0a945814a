#pragma once

#include <QWidget>
#include <optional>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"

class ClampedText;
class DonutChart;
class PulseTrace;
class ThemedLabel;
class TintedBox;
class QMenu;
namespace delmora {
class DActionButton;
}

// A donut with its total written in the centre.
class FiscalDocumentsDonut final : public QWidget {
  Q_OBJECT
 public:
  FiscalDocumentsDonut(int diameter, QWidget* parent = nullptr);
  void setCounts(qint64 total, qint64 pending, qint64 manifested);
  DonutChart& chart() const { return *m_chart; }
  QString totalText() const;

 private:
  DonutChart* m_chart;
  ThemedLabel* m_total;
};

// The card over the list: the engine's state with its pulse, the screen's message, the document
// map with its legend and, once a consult has happened, the time of the last one.
class FiscalDocumentsSummary final : public QWidget {
  Q_OBJECT
 public:
  FiscalDocumentsSummary(int pulsePeriodMs, QWidget* parent = nullptr);

  void render(const std::optional<FiscalDocumentsOverview>& overview, const QString& message);

  QString title() const;
  QColor titleColor() const;
  QString message() const;
  PulseTrace& pulse() const { return *m_pulse; }
  FiscalDocumentsDonut& donut() const { return *m_donut; }
  QString documentsText() const;
  bool metricShown() const;
  QString metricText() const;
  delmora::DActionButton& legendButton() const { return *m_legendButton; }
  // The legend popup, built when the button opens it.
  QMenu* legend() const { return m_legend; }
  void openLegend();

 private:
  std::optional<FiscalDocumentsOverview> m_overview;
  PulseTrace* m_pulse;
  ThemedLabel* m_title;
  ClampedText* m_message;
  FiscalDocumentsDonut* m_donut;
  ThemedLabel* m_documents;
  delmora::DActionButton* m_legendButton;
  QWidget* m_metric;
  ThemedLabel* m_metricValue;
  QMenu* m_legend = nullptr;
};
