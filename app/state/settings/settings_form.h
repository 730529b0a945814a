#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>

#include "app/helpers/state_part.h"
#include "app/helpers/text_model.h"
#include "app/records/branch_config.h"
#include "app/state/settings/branch_field.h"
#include "app/state/settings/setting_flag.h"

struct LoadedSettings;

// What the settings screens edit, held until the settings are saved: the setting texts and
// switches, and the branch form's texts and monitoring switch per branch id. The texts are
// edited in place by the fields bound to them; `changed` announces the program's own writes
// (a load, a switch). Every text lives until the state itself goes, so no screen can outlive
// one it binds.
class SettingsForm final : public StatePart {
  Q_OBJECT
 public:
  explicit SettingsForm(QObject* parent = nullptr);

  // The setting texts with their first values, in their fixed order; the login as stored.
  void createTexts(const QString& trelmoUser, const QString& trelmoPassword);

  TextModel& webhookText() const { return *m_webhook; }
  TextModel& pollingText() const { return *m_polling; }
  TextModel& send0200Time1Text() const { return *m_send0200Time1; }
  TextModel& send0200Time2Text() const { return *m_send0200Time2; }
  TextModel& pricingIntervalText() const { return *m_pricingInterval; }
  TextModel& fiscalEntryIntervalText() const { return *m_fiscalEntryInterval; }
  TextModel& fiscalEntryPageSizeText() const { return *m_fiscalEntryPageSize; }
  TextModel& icmsCfopRulesText() const { return *m_icmsCfopRules; }
  TextModel& icmsCstCsosnMappingsText() const { return *m_icmsCstCsosnMappings; }
  TextModel& lc224InclusionText() const { return *m_lc224Inclusion; }
  TextModel& lc224ExceptionText() const { return *m_lc224Exception; }
  TextModel& pricingBaseUrlText() const { return *m_pricingBaseUrl; }
  TextModel& pricingPriceCheckIntervalText() const { return *m_pricingPriceCheckInterval; }
  TextModel& trelmoUserText() const { return *m_trelmoUser; }
  TextModel& trelmoPasswordText() const { return *m_trelmoPassword; }

  bool flag(SettingFlag flag) const { return m_flags[std::size_t(flag)]; }
  void setFlag(SettingFlag flag, bool value);

  // The countdown period: the polling text as whole minutes, 5 when unreadable, 1 to 1440.
  int pollingMinutes() const;

  // The text of a branch field, created empty when the branch has none yet.
  TextModel& branchText(BranchField field, const QString& branchId);
  const QHash<QString, TextModel*>& branchTexts(BranchField field) const {
    return m_branchTexts[std::size_t(field)];
  }
  const QHash<QString, bool>& branchEnabled() const { return m_branchEnabled; }
  void setBranchEnabled(const QString& branchId, bool enabled);

  // Brings the per-branch texts and switches in line with `branches`. A text the operator edited
  // since the last save keeps what is typed, and one that already says the same its cursor;
  // text models of branches no longer listed stay.
  void syncBranchTexts(const QList<BranchConfig>& branches);
  // Whether the branch's texts hold edits of the operator's not yet saved.
  bool hasUnsavedBranchEdits(const QString& branchId) const;
  // A mark of the edits made so far: the edits a save sends end at the mark taken when it read
  // the texts, and once it is accepted only the later ones are still unsaved.
  quint64 branchEditMark() const { return m_lastBranchEdit; }
  void markBranchEditsSaved(quint64 mark);
  // `branches` as edited now: the texts trimmed (UF in capitals), the switches, the entry
  // origin normalised, no test CNPJ.
  QList<BranchConfig> branchesAsEdited(const QList<BranchConfig>& branches) const;
  // The document's values over the setting texts and switches; its branches are not touched.
  void applyLoaded(const LoadedSettings& loaded);

 private:
  TextModel* makeText(QString initial);
  void noteBranchEdit(BranchField field, const QString& branchId);

  TextModel* m_webhook = nullptr;
  TextModel* m_polling = nullptr;
  TextModel* m_send0200Time1 = nullptr;
  TextModel* m_send0200Time2 = nullptr;
  TextModel* m_pricingInterval = nullptr;
  TextModel* m_fiscalEntryInterval = nullptr;
  TextModel* m_fiscalEntryPageSize = nullptr;
  TextModel* m_icmsCfopRules = nullptr;
  TextModel* m_icmsCstCsosnMappings = nullptr;
  TextModel* m_lc224Inclusion = nullptr;
  TextModel* m_lc224Exception = nullptr;
  TextModel* m_pricingBaseUrl = nullptr;
  TextModel* m_pricingPriceCheckInterval = nullptr;
  TextModel* m_trelmoUser = nullptr;
  TextModel* m_trelmoPassword = nullptr;
  std::array<bool, kSettingFlagCount> m_flags{};
  std::array<QHash<QString, TextModel*>, kBranchFieldCount> m_branchTexts;
  QHash<QString, bool> m_branchEnabled;
  // Per field and branch id, the number of the operator's last unsaved edit; numbered from 1.
  std::array<QHash<QString, quint64>, kBranchFieldCount> m_branchEdits;
  quint64 m_lastBranchEdit = 0;
};
