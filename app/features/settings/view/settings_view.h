#pragma once

#include <QList>

#include "app/features/common/view/screen_view.h"
#include "app/features/settings/view/settings_view_inputs.h"

class FiscalRulesCard;
class QScrollArea;
class QVBoxLayout;
class ScreenModel;
class SettingsOverviewBand;
class SettingsTabs;
struct AppContext;
namespace delmora {
class DButton;
class DIconButton;
}  // namespace delmora

// The settings screen, "Configurar integracao": its header with the close button, the overview
// band, the tabs and, once editing is unlocked, the save button. It is built once per visit and
// renders in place from the state's parts, so the chosen tab, the editors' rows and focus
// survive every change; while editing is locked only the "Fiscal" tab and its "CFOP do ICMS" card
// show, read-only.
class SettingsView final : public ScreenView {
  Q_OBJECT
 public:
  SettingsView(AppContext& context, SettingsViewInputs inputs, QWidget* parent = nullptr);
  ~SettingsView() override;

  const SettingsViewInputs& inputs() const { return m_inputs; }
  delmora::DIconButton& closeButton() const { return *m_close; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  ScreenModel& model() const { return *m_model; }
  SettingsOverviewBand& band() const { return *m_band; }
  SettingsTabs& tabs() const { return *m_tabs; }
  FiscalRulesCard& fiscalRulesCard() const { return *m_fiscalRules; }
  // The cards of the "Fiscal" tab after the "CFOP do ICMS" one, shown only while unlocked.
  const QList<QWidget*>& unlockedFiscalCards() const { return m_unlockedFiscalCards; }
  delmora::DButton& saveButton() const { return *m_save; }

 protected:
  void render() override;

 private:
  QWidget* buildTabContent(int index);

  SettingsViewInputs m_inputs;
  ScreenModel* m_model;
  QScrollArea* m_scroll;
  delmora::DIconButton* m_close;
  SettingsOverviewBand* m_band;
  SettingsTabs* m_tabs;
  FiscalRulesCard* m_fiscalRules = nullptr;
  QList<QWidget*> m_unlockedFiscalCards;
  delmora::DButton* m_save;
};
