#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

#include "app/helpers/text_model.h"
#include "app/state/settings/branch_field.h"
#include "app/models/branch_config.h"
#include "app/models/settings_records.h"

// Everything the settings screen is given when the routing builds it, in the screen's order:
// values copied at build time, the text controllers it edits in place, and the central state's
// operations as callbacks. The screen never reaches the state otherwise.
struct SettingsViewInputs {
  using Command = std::function<QCoro::Task<>()>;
  using BranchCommand = std::function<QCoro::Task<>(BranchConfig)>;

  QList<BranchConfig> branches;

  // Owned by the central state; the screen edits their texts and the state reads them on save.
  struct Controllers {
    TextModel* polling = nullptr;
    TextModel* send0200Time1 = nullptr;
    TextModel* send0200Time2 = nullptr;
    TextModel* pricingInterval = nullptr;
    TextModel* fiscalEntryInterval = nullptr;
    TextModel* fiscalEntryPageSize = nullptr;
    TextModel* icmsCfopRules = nullptr;
    TextModel* icmsCstCsosnMappings = nullptr;
    TextModel* lc224Inclusion = nullptr;
    TextModel* lc224Exception = nullptr;
    TextModel* pricingBaseUrl = nullptr;
    TextModel* pricingPriceCheckInterval = nullptr;
    TextModel* trelmoUser = nullptr;
    TextModel* trelmoPassword = nullptr;
  } controllers;

  struct Flags {
    bool trelmoValidated = false;
    bool validatingTrelmo = false;
    bool sending0200 = false;
    bool sendingPricing = false;
    bool checkingReturns = false;
    bool sendingFiscalDocumentsFullLoad = false;
    bool resendingFiscalDocumentsPeriod = false;
    bool brivexBusy = false;
    bool refreshingBranches = false;
    bool previewingLc224 = false;
    bool applyingLc224 = false;
    // The eight setting switches, indexed by `SettingFlag`.
    std::array<bool, 8> switches{};
  } flags;

  QString lc224Filter;
  QString lc224Message;
  QList<Lc224ProductPreview> lc224Preview;
  QList<CfopPendingRule> cfopPendingRules;
  bool loadingCfopPendingRules = false;
  QString trelmoMessage;
  QList<FiscalDocumentCertificateStatus> certificateStatuses;
  QSet<QString> certificateBusyBranchIds;

  // Branch id to controller, one map per branch field; the branch form adds a missing one
  // through `branchController`, which creates it in the state's map.
  std::array<QHash<QString, TextModel*>, kBranchFieldCount> branchControllers;
  std::function<TextModel&(BranchField, const QString& branchId)> branchController;

  bool editingUnlocked = false;

  struct Actions {
    std::function<void(QString branchId, bool enabled)> setBranchMonitoring;
    std::function<void(QString branchId, QString origin)> setBranchDefaultEntryOrigin;
    BranchCommand uploadFiscalDocumentCertificate;
    BranchCommand deleteFiscalDocumentCertificate;
    Command send0200Now;
    Command sendPricingNow;
    Command checkProductReturnsNow;
    Command sendFiscalDocumentsFullLoad;
    Command resendFiscalDocumentsPeriod;
    Command refreshBranchesFromTrelmo;
    std::function<void(QString filter)> setLc224Filter;
    Command importLc224Inclusion;
    Command importLc224Exception;
    Command previewLc224;
    Command applyLc224;
    Command loadCfopPendingRules;
    // The eight switch setters, indexed by `SettingFlag`.
    std::array<std::function<void(bool)>, 8> setSwitch;
    Command saveSettings;
    Command closeSettings;
  } actions;
};
