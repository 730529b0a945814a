#pragma once

#include <QList>
#include <QString>

#include "app/helpers/tone.h"
#include "app/models/branch_config.h"

// What the settings' overview band shows: four check tiles worked out from the state's values.
struct SettingsCheck {
  QString icon, title, message;
  bool ok = false, busy = false;
};

// A tile's tone: a warning while busy, else success when ok, else danger.
Tone settingsCheckTone(const SettingsCheck& check);

struct SettingsOverviewInputs {
  QList<BranchConfig> branches;
  bool trelmoValidated = false, trelmoValidating = false;
  bool pricingEnabled = false, fiscalEntryEnabled = false;
  bool backendBusy = false, sendingProducts = false, sendingDocuments = false;
  QString pollingText, pricingIntervalText, fiscalEntryIntervalText;
};

// A minutes text trimmed and read as a whole number, else `fallback`.
int overviewMinutes(const QString& text, int fallback);

// "Conexao", "Filiais e chaves", "Timers" and "Backend", in this order.
QList<SettingsCheck> settingsOverviewChecks(const SettingsOverviewInputs& in);

// The settings tabs, in their order: "Conexoes", "Rotinas", "Fiscal" and "Diagnostico"; which
// may be chosen, and which one shows for a choice.
enum class SettingsTab { Connections, Routines, Fiscal, Diagnostics };
inline constexpr int kSettingsFiscalTab = int(SettingsTab::Fiscal);
QList<int> visibleSettingsTabs(bool editingUnlocked);
int shownSettingsTab(int selected, bool editingUnlocked);
