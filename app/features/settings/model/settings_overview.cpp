/*
 * Works out the tiles of the settings overview and which settings tab may be shown. Branches,
 * flags and typed minute texts go in, and finished messages with ok and busy marks come out, from
 * which the tone is then chosen. Nothing is stored between calls.
 */
#include "app/features/settings/model/settings_overview.h"

#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;

Tone settingsCheckTone(const SettingsCheck& check) {
  // Busy is tested first, so a check that is both busy and ok still shows as a warning.
  if (check.busy) return Tone::Warning;
  return check.ok ? Tone::Success : Tone::Danger;
}

int overviewMinutes(const QString& text, int fallback) {
  // For example " 15 " gives 15, while an empty text with fallback 5 gives 5.
  return int(json_read::parseWholeNumber(text.trimmed()).value_or(fallback));
}

QList<SettingsCheck> settingsOverviewChecks(const SettingsOverviewInputs& in) {
  qsizetype monitored = 0, withoutKey = 0;
  for (const BranchConfig& branch : in.branches) {
    if (!branch.enabled) continue;
    ++monitored;
    if (!hasBrivexKey(branch)) ++withoutKey;
  }
  // A validation in progress hides the earlier outcome in the message.
  const QString connection = in.trelmoValidating  ? u"Validando Trelmo"_s
                             : in.trelmoValidated ? u"Trelmo validado"_s
                                                  : u"Trelmo pendente"_s;
  // One missing key replaces the ready count: three monitored branches with one lacking a key read
  // "1 filial(is) sem chave".
  const QString branches = withoutKey > 0 ? QString::number(withoutKey) + u" filial(is) sem chave"_s
                                          : QString::number(monitored) + u" filial(is) pronta(s)"_s;
  const QString timers =
      u"Retornos "_s + QString::number(overviewMinutes(in.pollingText, 5)) +
      u"min, Docs fiscais "_s + QString::number(overviewMinutes(in.pricingIntervalText, 20)) +
      u"min, notas "_s + QString::number(overviewMinutes(in.fiscalEntryIntervalText, 30)) +
      u"min"_s;
  // The most specific activity wins; the tile's ok and busy marks follow backendBusy alone.
  const QString backend = in.sendingProducts    ? u"Enviando produtos"_s
                          : in.sendingDocuments ? u"Enviando Pricing"_s
                          : in.backendBusy      ? u"Trabalhando"_s
                                                : u"Ocioso"_s;
  return {
      {u"dns_outlined"_s, u"Conexao"_s, connection, in.trelmoValidated, in.trelmoValidating},
      {u"key_outlined"_s, u"Filiais e chaves"_s, branches, monitored >= 1 && withoutKey == 0,
       false},
      {u"schedule_outlined"_s, u"Timers"_s, timers, in.pricingEnabled && in.fiscalEntryEnabled,
       false},
      {u"sync_outlined"_s, u"Backend"_s, backend, !in.backendBusy, in.backendBusy},
  };
}

QList<int> visibleSettingsTabs(bool editingUnlocked) {
  return editingUnlocked ? QList<int>{0, 1, 2, 3} : QList<int>{kSettingsFiscalTab};
}

int shownSettingsTab(int selected, bool editingUnlocked) {
  const QList<int> visible = visibleSettingsTabs(editingUnlocked);
  // While locked, a selection of 0 shows the fiscal tab, 2. The list is never empty, so first() is
  // valid.
  return visible.contains(selected) ? selected : visible.first();
}
