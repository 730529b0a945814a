#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <array>
#include <functional>

#include "app/records/branch_config.h"
#include "app/state/settings/branch_field.h"
#include "app/state/settings/setting_flag.h"

class BranchDirectory;
class CertificatesCardModel;
class ErpSession;
class Lc224CardModel;
class LongCommands;
class Navigation;
class PendingCfopRulesModel;
class SettingsForm;
class TextModel;

// What the settings screen is given when the routing builds it: the parts of the central state
// it shows, read live at every render (it follows their signals), and the state's operations
// as callbacks. The screen reaches the state in no other way. In the screen's order:
// the branches; the 14 texts it binds (all the form's but the webhook); the flags
// (ERP validation, the commands' busy states and the Brivex-busy flag, the branch refresh, the
// LC 224 card's, the eight switches); the LC 224 card, the pending CFOP rules, the ERP message
// and the certificates; the 15 per-branch text maps; the editing unlock; the callbacks.
struct SettingsViewInput {
  using Command = std::function<QCoro::Task<>()>;
  using BranchCommand = std::function<QCoro::Task<>(BranchConfig)>;

  const BranchDirectory& branches;
  const SettingsForm& form;
  const ErpSession& session;
  const LongCommands& commands;
  const Lc224CardModel& lc224;
  const PendingCfopRulesModel& cfopRules;
  const CertificatesCardModel& certificates;
  const Navigation& navigation;

  // The branch form adds a missing text through this; it is created in the form's map.
  std::function<TextModel&(BranchField, const QString& branchId)> branchText;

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
    std::array<std::function<void(bool)>, kSettingFlagCount> setSwitch;
    Command saveSettings;
    Command closeSettings;
  } actions;
};
