#pragma once

#include <QList>
#include <QWidget>

#include "app/features/settings/model/settings_overview.h"

class ClampedText;
class ColumnsGrid;
class ThemedIcon;

// One check of the settings: an icon badge, the title with a status icon and the message, all
// tinted with the status colour (warning while busy, success when ok, danger otherwise).
class SettingsCheckTile final : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsCheckTile(QWidget* parent = nullptr);
  void render(const SettingsCheck& check);

  const SettingsCheck& check() const { return m_check; }
  QColor statusColor() const;
  const ThemedIcon& statusIcon() const { return *m_status; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SettingsCheck m_check;
  ThemedIcon* m_icon;
  ClampedText* m_title;
  ThemedIcon* m_status;
  ClampedText* m_message;
};

// The band of four checks over the tabs: four columns from 900 wide (8 apart), two from 620,
// else one (10 apart).
class SettingsOverviewBand final : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsOverviewBand(QWidget* parent = nullptr);
  void render(const SettingsOverviewBandInput& input);

  const QList<SettingsCheckTile*>& tiles() const { return m_tiles; }
  const ColumnsGrid& grid() const { return *m_grid; }

 private:
  ColumnsGrid* m_grid;
  QList<SettingsCheckTile*> m_tiles;
};
