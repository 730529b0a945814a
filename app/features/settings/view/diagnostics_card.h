#pragma once

#include <QList>
#include <QWidget>

#include "app/features/settings/view/settings_view_inputs.h"

class SettingsCheckTile;
namespace delmora {
class DButton;
}

// "Diagnostico": the four checks of the integration and the support actions (save and
// validate, refresh the branches, send products or documents now).
class DiagnosticsCard final : public QWidget {
  Q_OBJECT
 public:
  explicit DiagnosticsCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  const QList<SettingsCheckTile*>& tiles() const { return m_tiles; }
  delmora::DButton& validateButton() const { return *m_validate; }
  delmora::DButton& refreshBranchesButton() const { return *m_refresh; }
  delmora::DButton& sendProductsButton() const { return *m_sendProducts; }
  delmora::DButton& sendDocumentsButton() const { return *m_sendDocuments; }

 private:
  const SettingsViewInputs& m_inputs;
  QList<SettingsCheckTile*> m_tiles;
  delmora::DButton* m_validate;
  delmora::DButton* m_refresh;
  delmora::DButton* m_sendProducts;
  delmora::DButton* m_sendDocuments;
};
