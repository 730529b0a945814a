#pragma once

#include <QList>

#include "app/features/common/view/screen_view.h"
#include "app/features/settings/model/settings_overview.h"
#include "app/features/settings/view/settings_view_input.h"

class BranchesCard;
class DiagnosticsCard;
class DocumentsCard;
class FiscalDeduplicationPanel;
class FiscalRulesCard;
class Lc224Card;
class PricingCard;
class RoutineCard;
class TrelmoCard;
class QLabel;
class QScrollArea;
class QVBoxLayout;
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
  SettingsView(AppContext& context, SettingsViewInput input, QWidget* parent = nullptr);

  const SettingsViewInput& input() const { return m_input; }
  delmora::DIconButton& closeButton() const { return *m_close; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  SettingsOverviewBand& band() const { return *m_band; }
  SettingsTabs& tabs() const { return *m_tabs; }
  // The cards of a tab are built with it, when it first shows or one of them is asked for.
  FiscalRulesCard& fiscalRulesCard() const { return built(SettingsTab::Fiscal, m_fiscalRules); }
  // The cards of the "Fiscal" tab after the "CFOP do ICMS" one, shown only while unlocked.
  const QList<QWidget*>& unlockedFiscalCards() const;
  TrelmoCard& trelmoCard() const { return built(SettingsTab::Connections, m_trelmo); }
  BranchesCard& branchesCard() const { return built(SettingsTab::Connections, m_branches); }
  RoutineCard& routineCard() const { return built(SettingsTab::Routines, m_routine); }
  PricingCard& pricingCard() const { return built(SettingsTab::Routines, m_pricing); }
  DocumentsCard& documentsCard() const { return built(SettingsTab::Routines, m_documents); }
  FiscalDeduplicationPanel& deduplicationPanel() const {
    return built(SettingsTab::Fiscal, m_deduplication);
  }
  Lc224Card& lc224Card() const { return built(SettingsTab::Fiscal, m_lc224); }
  DiagnosticsCard& diagnosticsCard() const {
    return built(SettingsTab::Diagnostics, m_diagnostics);
  }
  delmora::DButton& saveButton() const { return *m_save; }
  // "Alteracoes nao salvas nas filiais" beside the save button, while a branch holds them.
  QLabel& unsavedNote() const { return *m_unsaved; }

 protected:
  void render() override;

 private:
  QWidget* buildTabContent(SettingsTab tab);
  // Draws a built tab's cards from the state's parts.
  void renderTab(SettingsTab tab);
  void buildTab(SettingsTab tab) const;
  // A card of `tab`, built with it when it was not yet.
  template <typename Card>
  Card& built(SettingsTab tab, Card* const& card) const {
    buildTab(tab);
    return *card;
  }

  AppContext& m_context;
  SettingsViewInput m_input;
  QScrollArea* m_scroll;
  delmora::DIconButton* m_close;
  SettingsOverviewBand* m_band;
  SettingsTabs* m_tabs;
  FiscalRulesCard* m_fiscalRules = nullptr;
  QList<QWidget*> m_unlockedFiscalCards;
  TrelmoCard* m_trelmo = nullptr;
  BranchesCard* m_branches = nullptr;
  RoutineCard* m_routine = nullptr;
  PricingCard* m_pricing = nullptr;
  DocumentsCard* m_documents = nullptr;
  FiscalDeduplicationPanel* m_deduplication = nullptr;
  Lc224Card* m_lc224 = nullptr;
  DiagnosticsCard* m_diagnostics = nullptr;
  delmora::DButton* m_save;
  QLabel* m_unsaved;
  bool m_renderedUnlocked = false;
};
