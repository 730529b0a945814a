#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/settings/model/settings_card_texts.h"

class SettingsCheckTile;
namespace delmora {
class DButton;
}

// What the diagnostics' buttons call.
struct DiagnosticsCardActions {
  std::function<QCoro::Task<>()> validateAndSave;
  std::function<QCoro::Task<>()> refreshBranches;
  std::function<QCoro::Task<>()> sendProducts;
  std::function<QCoro::Task<>()> sendDocuments;
};

// What it shows: what the checks are worked out from, and the work running.
struct DiagnosticsCardInput {
  SettingsDiagnosticsValues checks;
  bool refreshingBranches = false;
  bool sendingProducts = false;
  bool sendingDocuments = false;
  bool documentsEnabled = false;
};

// "Diagnostico": the four checks of the integration and the support actions (save and
// validate, refresh the branches, send products or documents now).
class DiagnosticsCard final : public QWidget {
  Q_OBJECT
 public:
  explicit DiagnosticsCard(DiagnosticsCardActions actions, QWidget* parent = nullptr);
  void render(const DiagnosticsCardInput& input);

  const QList<SettingsCheckTile*>& tiles() const { return m_tiles; }
  delmora::DButton& validateButton() const { return *m_validate; }
  delmora::DButton& refreshBranchesButton() const { return *m_refresh; }
  delmora::DButton& sendProductsButton() const { return *m_sendProducts; }
  delmora::DButton& sendDocumentsButton() const { return *m_sendDocuments; }

 private:
  QList<SettingsCheckTile*> m_tiles;
  delmora::DButton* m_validate;
  delmora::DButton* m_refresh;
  delmora::DButton* m_sendProducts;
  delmora::DButton* m_sendDocuments;
};
