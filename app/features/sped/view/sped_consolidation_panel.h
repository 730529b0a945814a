#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "app/features/sped/model/sped_replies.h"
#include "app/widgets/themed_widgets.h"

class DonutChart;
class ElidedText;
class SectionTitle;
class StatusChip;
class SwitchLayout;
class QVBoxLayout;

// The share of valid blocks as a ring, 82 across: the progress limited to 0..1 in its colour
// on the border colour's track, the percentage in its centre.
class SpedDonut final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedDonut(QWidget* parent = nullptr);
  void render(double progress, const QColor& color, const QString& centre);
  const DonutChart& chart() const { return *m_chart; }
  QString centreText() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void applyTrack();
  DonutChart* m_chart;
  ThemedLabel* m_centre;
};

// A figure of the panel: the icon and value in the tile's colour over the label, in a box of
// that colour, 136 wide.
class SpedMetricTile : public TintedBox {
  Q_OBJECT
 public:
  SpedMetricTile(QString icon, QString label, QWidget* parent = nullptr);
  void render(const QString& value, const QColor& color);
  QString value() const;
  QColor color() const { return m_color; }

 protected:
  void setIcon(const QString& icon);
  void setLabel(const QString& label);
  // An extra line under the label, for the heartbeat.
  ElidedText& addDetailLine();

 private:
  QColor m_color;
  ThemedIcon* m_icon;
  ThemedLabel* m_value;
  ElidedText* m_label;
  QVBoxLayout* m_lines;
};

// The service's heartbeat as a tile: "Online" or "Offline", "Endpoint SPED" and the latency or
// the failure; the tooltip names the health address.
class SpedHeartbeatTile final : public SpedMetricTile {
  Q_OBJECT
 public:
  explicit SpedHeartbeatTile(QWidget* parent = nullptr);
  void render(const std::optional<SpedHeartbeat>& heartbeat, const QString& baseUrl);
  QString detail() const;
  QString plainToolTip() const { return m_toolTip; }

 private:
  ElidedText* m_detail;
  QString m_toolTip;
};

// What the panel shows of the screen.
struct SpedConsolidationPanelInput {
  int monitoredBranches = 0;
  std::optional<SpedConsolidation> consolidation;
  QList<SpedBlock> blocks;
  std::optional<SpedHeartbeat> heartbeat;
  QString spedBaseUrl;
};

// The daily consolidation panel: the donut and its title beside the figures' tiles from 900
// wide, above them below.
class SpedConsolidationPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedConsolidationPanel(QWidget* parent = nullptr);
  void render(const SpedConsolidationPanelInput& input);

  const SpedDonut& donut() const { return *m_donut; }
  QString title() const;
  bool showsConsolidatedAt() const;
  QString consolidatedAtText() const;
  // "Filiais ativas", "Blocos validos", "Com criticas", "Criticas".
  const QList<SpedMetricTile*>& metricTiles() const { return m_tiles; }
  const SpedHeartbeatTile& heartbeatTile() const { return *m_heartbeat; }
  bool isSideBySide() const;
  // The width the summary and tiles are laid out in.
  int sidesWidth() const;

 protected:
  bool event(QEvent* event) override;

 private:
  SwitchLayout* m_sides;
  SpedDonut* m_donut;
  ThemedLabel* m_title;
  ThemedLabel* m_subtitle;
  StatusChip* m_consolidatedAt;
  QList<SpedMetricTile*> m_tiles;
  SpedHeartbeatTile* m_heartbeat;
  std::optional<SpedConsolidationPanelInput> m_input;
};
