#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/helpers/state_part.h"
#include "app/state/session/gate_texts.h"
#include "app/state/session/trelmo_bootstrap_result.h"

struct AppContext;
class BranchDirectory;
class SettingsForm;

// The ERP access as the monitor backend last reported it, and what the start-up gate reads
// from it, the login typed in the settings and the branches.
class ErpSession final : public StatePart {
  Q_OBJECT
 public:
  ErpSession(AppContext& context, const SettingsForm& form, const BranchDirectory& branches,
             QObject* parent = nullptr);

  bool trelmoValidated() const { return m_trelmoValidated; }
  bool validatingTrelmo() const { return m_validatingTrelmo; }
  const QString& trelmoMessage() const { return m_trelmoMessage; }

  gate_texts::SetupFacts setupFacts() const;
  bool hasLocalTrelmoConfig() const;
  bool hasStartupSetupIssues() const;
  QStringList startupSetupMissingItems() const;
  QList<BranchConfig> enabledBranchesWithoutToken() const;

  // One change of the three fields; what a change leaves out stays as it is.
  struct Change {
    std::optional<bool> validated = std::nullopt;
    std::optional<bool> validating = std::nullopt;
    std::optional<QString> message = std::nullopt;
  };
  void apply(Change change);
  // Not validated, asking for the login.
  void reportLoginMissing();

  // Asks the backend to validate the login typed now.
  QCoro::Task<TrelmoBootstrapResult> validateConnection();

 private:
  AppContext& m_context;
  const SettingsForm& m_form;
  const BranchDirectory& m_branches;
  bool m_trelmoValidated = false;
  bool m_validatingTrelmo = false;
  QString m_trelmoMessage = QStringLiteral("Configure e valide o Trelmo para liberar o monitor.");
};
