/*
 * Builds a checklist of four tiles and a row of four action buttons once, then rewrites them on
 * each render() from a single input. The card keeps no copy of that input, so what it shows
 * depends on the latest call alone. Presses go straight to the actions moved into the buttons at
 * construction, and their progress comes back only through the flags of the next input.
 */
#include "app/features/settings/view/diagnostics_card.h"

#include <QVBoxLayout>

#include "app/features/settings/view/settings_card_widgets.h"
#include "app/features/settings/view/settings_overview_band.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
using delmora::DButtonVariant;
namespace icon = delmora::icon;

DiagnosticsCard::DiagnosticsCard(DiagnosticsCardActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"DiagnosticsCard"_s);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::troubleshootOutlined, u"Diagnostico"_s,
      u"Checklist rapido para validar se a integracao pode trabalhar sem surpresas."_s);
  auto* tiles = new QWidget;
  // Four tiles a row where each has room for its message, else two, else one; 12 apart.
  auto* grid = new ColumnsGrid({{1300, 4}, {560, 2}}, 12, 12, tiles);
  grid->setContentsMargins(0, 0, 0, 0);
  // The tiles are made once and never replaced; their order here is the order in which render()
  // fills them.
  for (int i = 0; i < 4; ++i) {
    auto* tile = new SettingsCheckTile;
    m_tiles.append(tile);
    grid->addWidget(tile);
  }
  column.addWidget(tiles);
  column.addSpacing(16);

  m_validate =
      settingsButton(icon::taskAltOutlined, u"Validar e salvar"_s, DButtonVariant::Outlined,
                     std::move(actions.validateAndSave), u"validateAndSaveButton"_s);
  m_refresh = settingsButton(icon::syncOutlined, u"Atualizar filiais"_s, DButtonVariant::Outlined,
                             std::move(actions.refreshBranches), u"refreshBranchesButton"_s);
  m_sendProducts =
      settingsButton(icon::sendRounded, u"Enviar produtos agora"_s, DButtonVariant::Outlined,
                     std::move(actions.sendProducts), u"sendProductsNowButton"_s);
  m_sendDocuments = settingsButton(icon::priceCheckOutlined, u"Enviar documentos agora"_s,
                                   DButtonVariant::Outlined, std::move(actions.sendDocuments),
                                   u"sendDocumentsNowButton"_s);
  auto* buttons = new QWidget;
  auto* buttonWrap = new WrapLayout(10, 10, buttons);
  buttonWrap->setContentsMargins(0, 0, 0, 0);
  for (QWidget* button : {m_validate, m_refresh, m_sendProducts, m_sendDocuments})
    buttonWrap->addWidget(button);
  column.addWidget(buttons);
}

void DiagnosticsCard::render(const DiagnosticsCardInput& input) {
  const QList<SettingsCheck> checks = settingsDiagnosticsChecks(input.checks);
  // Tiles and checks are paired by position, so the list must hold an entry for each of the four
  // tiles.
  for (int i = 0; i < m_tiles.size(); ++i) m_tiles[i]->render(checks[i]);

  // One enabled branch is enough: enabled flags of false, true, false give true, and an empty list
  // leaves it false.
  bool anyMonitored = false;
  for (const BranchConfig& branch : input.checks.branches) anyMonitored |= branch.enabled;
  const bool validated = input.checks.trelmoValidated;
  const bool validating = input.checks.trelmoValidating;
  // Both send buttons need a validated connection and a monitored branch; each then adds its own
  // condition below.
  const bool readyToSend = validated && anyMonitored;
  const bool refreshing = input.refreshingBranches;
  const bool sendingProducts = input.sendingProducts;
  const bool sendingDocuments = input.sendingDocuments;
  renderSettingsButton(*m_validate, validating, u"Validar e salvar"_s, u"Validando conexao"_s,
                       !validating);
  // A running validation disables the refresh, but a running refresh leaves the validation
  // enabled.
  renderSettingsButton(*m_refresh, refreshing, u"Atualizar filiais"_s, u"Atualizando filiais"_s,
                       !validating && !refreshing);
  renderSettingsButton(*m_sendProducts, sendingProducts, u"Enviar produtos agora"_s,
                       u"Enviando produtos"_s, readyToSend && !sendingProducts);
  // Documents need one condition more than products: validated, with a monitored branch and
  // documentsEnabled false, products can be sent while this button stays disabled.
  renderSettingsButton(*m_sendDocuments, sendingDocuments, u"Enviar documentos agora"_s,
                       u"Enviando documentos"_s,
                       readyToSend && input.documentsEnabled && !sendingDocuments);
}
