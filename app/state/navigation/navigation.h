#pragma once

#include <QCoro/QCoroTask>

#include "app/helpers/state_part.h"
#include "app/state/navigation/monitor_view.h"

struct AppContext;

// Which view the home window shows, whether the operator has once closed the settings (which
// lifts the start-up gate for good) and the session's editing unlock.
class Navigation final : public StatePart {
  Q_OBJECT
 public:
  explicit Navigation(AppContext& context, QObject* parent = nullptr);

  MonitorView currentView() const { return m_currentView; }
  bool settingsDismissed() const { return m_settingsDismissed; }
  bool editingUnlocked() const { return m_editingUnlocked; }

  // Reads the stored dismissal ("settings_dismissed"; absent counts as not dismissed).
  void readDismissal();
  void selectView(MonitorView view);
  // Opens the settings, unless the operator has closed them once.
  void showSettingsAutomatically();
  // Stores the dismissal; a failed write leaves the flag and the view as they were.
  QCoro::Task<> closeSettings();
  // Taps on either version label count towards the editing unlock, which then lasts until the
  // program ends.
  void handleVersionTap();

 private:
  AppContext& m_context;
  MonitorView m_currentView = MonitorView::Products;
  bool m_settingsDismissed = false;
  bool m_editingUnlocked = false;
  int m_versionTapCount = 0;
};
