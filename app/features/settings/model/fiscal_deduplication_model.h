#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/settings/model/fiscal_deduplication_result.h"

struct AppContext;
class BranchDirectory;

// The tax registration clean-up of the settings' maintenance card for one visit: its scope (one
// registration branch or all, ICMS and/or PIS/COFINS), a preview that changes nothing, and the
// apply behind a typed confirmation. At most one run at a time; changing the branch or a switch
// drops the result shown, so an apply always has the scope of the preview on screen. A reply
// coming after the screen was left is dropped.
class FiscalDeduplicationModel final : public ScreenModel {
  Q_OBJECT
 public:
  // Asks the operator to type the confirmation word, showing what the result on screen would
  // change (none: no preview); true only for a confirmed apply, false when dismissed.
  using ConfirmApply =
      std::function<QCoro::Task<bool>(std::optional<FiscalDeduplicationResult> shown)>;

  FiscalDeduplicationModel(AppContext& context, const BranchDirectory& branches,
                           ConfirmApply confirmApply, QObject* parent = nullptr);

  // The branch the dropdown shows: the choice when it is "all" or a listed branch, else "all".
  QString registrationBranch() const;
  bool includeIcms() const { return m_includeIcms; }
  bool includePisCofins() const { return m_includePisCofins; }
  bool previewing() const { return m_previewing; }
  bool applying() const { return m_applying; }
  bool busy() const { return m_previewing || m_applying; }
  const std::optional<FiscalDeduplicationResult>& result() const { return m_result; }
  const QString& message() const { return m_message; }
  // A preview with groups is shown, not yet applied, and no run is under way.
  bool canApply() const;

  void setRegistrationBranch(QString branch);
  void setIncludeIcms(bool on);
  void setIncludePisCofins(bool on);

  QCoro::Task<> runPreview();
  QCoro::Task<> apply();

 private:
  QCoro::Task<> run(bool apply);
  // The scope's registration branch as sent, or none after warning that it cannot be sent.
  std::optional<nlohmann::ordered_json> sendableBranchCode();

  AppContext& m_context;
  const BranchDirectory& m_branches;
  ConfirmApply m_confirmApply;
  QString m_registrationBranch = QStringLiteral("all");
  bool m_includeIcms = false;
  bool m_includePisCofins = false;
  bool m_previewing = false;
  bool m_applying = false;
  std::optional<FiscalDeduplicationResult> m_result;
  QString m_message;
};
