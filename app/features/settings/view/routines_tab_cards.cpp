/*
 * Builds three settings cards, for routine timing, pricing and fiscal documents, and refreshes
 * them from plain input structs. Each constructor lays out its controls once, ties the text fields
 * to the caller's TextModel objects and moves the callbacks into the buttons and switches. Each
 * render then sets only switch values, titles, button labels and enablement, so it neither
 * rewrites typed text nor replaces an action. The cards hold no settings of their own: a click
 * goes out through a callback, and the caller passes the resulting state back through render.
 */
#include "app/features/settings/view/routines_tab_cards.h"

#include <QVBoxLayout>

#include "app/features/settings/view/settings_card_widgets.h"
#include "app/state/settings/number_setting_defaults.h"
#include "app/state/settings/settings_document.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"

using namespace Qt::StringLiterals;
using delmora::DButtonVariant;
namespace icon = delmora::icon;

namespace {

// Fills only the label and the hint; the other members of the spec keep their defaults.
TextInputSpec fieldSpec(const QString& label, const QString& hint = {}) {
  TextInputSpec spec;
  spec.label = label;
  spec.hint = hint;
  return spec;
}

// A whole number field whose hint is what it is sent as when left empty.
AppTextInput* numberField(TextModel& text, const QString& label, qint64 fallback,
                          const QString& name, const QString& suffix = {}) {
  // The fallback is turned into hint text only and is not written to the model, so an untouched
  // field stays empty. The Whole validator kind goes with the integer fallback.
  return settingsNumberField(text, fieldSpec(label, QString::number(fallback)),
                             NumberTextValidator::Kind::Whole, name, suffix);
}

}  // namespace

// Lays out the send times and polling row, the tax correction switch and the fiscal entry section.
// The titles and enablement given here are starting values; render has to follow for the card to
// show the real state.
RoutineCard::RoutineCard(RoutineCardTexts texts, RoutineCardActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"RoutineCard"_s);
  QVBoxLayout& column =
      settingsCardColumn(this, icon::settingsOutlined, u"Rotina geral"_s,
                         u"Horarios de envio dos produtos e de verificacao na Brivex."_s);
  // Created without a parent; column.addWidget(times) below hands it over to the card once the row
  // is filled.
  auto* times = new QWidget;
  m_timesRow = new SwitchLayout(1040, 12, times);
  m_timesRow->setContentsMargins(0, 0, 0, 0);
  m_time1 =
      settingsField(texts.send0200Time1, fieldSpec(u"Enviar produtos - horario 1"_s, u"08:00"_s),
                    u"send0200Time1"_s);
  addBottomAligned(*m_timesRow, m_time1);
  addBottomAligned(
      *m_timesRow,
      settingsField(texts.send0200Time2, fieldSpec(u"Enviar produtos - horario 2"_s, u"18:00"_s),
                    u"send0200Time2"_s));
  addBottomAligned(*m_timesRow,
                   numberField(texts.pollingMinutes, u"Buscar respostas a cada"_s,
                               number_setting::kPollingMinutes, u"pollingMinutes"_s, u"min"_s));
  // Each callback is moved out of actions exactly once. Using the same member again further down
  // would find a moved-from function.
  m_checkReturns =
      settingsButton(icon::cloudDownloadOutlined, u"Buscar retornos"_s, DButtonVariant::Outlined,
                     std::move(actions.checkReturns), u"checkReturnsButton"_s);
  m_sendProducts = settingsButton(icon::sendRounded, u"Enviar produtos"_s, DButtonVariant::Filled,
                                  std::move(actions.sendProducts), u"sendProductsButton"_s);
  addBottomAligned(*m_timesRow, settingsButtonRow({m_checkReturns, m_sendProducts}, 10), 0);
  column.addWidget(times);
  column.addSpacing(12);

  // The switch stores nothing in the settings itself: it reports through setApplyTaxCorrections,
  // and its value is set from applyTaxCorrections in render.
  m_taxCorrections = settingsSwitch(
      u"Aplicar correcao tributaria nos itens"_s,
      u"Quando desligado, retornos Brivex nao criam nem vinculam tributacao automaticamente nos produtos."_s,
      std::move(actions.setApplyTaxCorrections), u"taxCorrectionsSwitch"_s);
  column.addWidget(m_taxCorrections);
  column.addSpacing(8);
  column.addWidget(settingsNote(
      u"Os produtos serao enviados nos horarios definidos. O monitor tambem verifica a Brivex de tempos em tempos para buscar respostas."_s));
  column.addSpacing(14);
  column.addWidget(settingsDivider());
  column.addSpacing(14);
  column.addWidget(new SectionTitle(
      icon::receiptLongOutlined.toString(), u"Escrituracao fiscal"_s,
      u"Consulta automatica de notas classificadas e parametros da janela de busca."_s));
  column.addSpacing(14);

  auto* entry = new QWidget;
  auto* entryRow = new SwitchLayout(920, 12, entry);
  entryRow->setContentsMargins(0, 0, 0, 0);
  // The description is left empty, unlike the tax correction switch above, because this switch
  // shares a single row with the number fields.
  m_fiscalEntry = settingsSwitch(u"Escrituracao ligada"_s, {}, std::move(actions.setFiscalEntry),
                                 u"fiscalEntrySwitch"_s);
  m_automatic = settingsSwitch(u"Automatico ligado"_s, {}, std::move(actions.setAutomaticMode),
                               u"automaticSwitch"_s);
  for (delmora::DSwitchToggle* toggle : {m_fiscalEntry, m_automatic}) {
    // Render swaps the titles between "ligada" and "desligada", which differ in length; a fixed
    // width keeps the neighbouring fields from shifting.
    toggle->setFixedWidth(190);
    addBottomAligned(*entryRow, toggle, 0);
  }
  addBottomAligned(*entryRow,
                   numberField(texts.fiscalEntryIntervalMinutes, u"Consultar notas a cada"_s,
                               number_setting::kFiscalEntryIntervalMinutes,
                               u"fiscalEntryIntervalMinutes"_s, u"min"_s));
  addBottomAligned(*entryRow,
                   numberField(texts.fiscalEntryPageSize, u"Itens por pagina"_s,
                               number_setting::kFiscalEntryPageSize, u"fiscalEntryPageSize"_s));
  column.addWidget(entry);
}

// Applies one snapshot of the state to the buttons and switches. Calling it again with the same
// input gives the same result, since nothing is accumulated between calls.
void RoutineCard::render(const RoutineCardInput& input) {
  const bool validated = input.trelmoValidated;
  const bool checking = input.checkingReturns;
  const bool sending = input.sendingProducts;
  // Fetching returns also waits for brivexBusy, while sending products does not. With
  // trelmoValidated and brivexBusy true and both actions idle, this button is disabled and the
  // send button below is enabled.
  renderSettingsButton(*m_checkReturns, checking, u"Buscar retornos"_s, u"Buscando retornos"_s,
                       validated && !checking && !input.brivexBusy);
  renderSettingsButton(*m_sendProducts, sending, u"Enviar produtos"_s, u"Enviando produtos"_s,
                       validated && !sending);
  m_taxCorrections->setValue(input.applyTaxCorrections);
  const bool entryOn = input.fiscalEntry;
  m_fiscalEntry->setValue(entryOn);
  m_fiscalEntry->setTitle(entryOn ? u"Escrituracao ligada"_s : u"Escrituracao desligada"_s);
  const bool automatic = input.automaticMode;
  m_automatic->setValue(automatic);
  m_automatic->setTitle(automatic ? u"Automatico ligado"_s : u"Automatico desligado"_s);
  // Turning fiscal entry off locks the automatic switch but keeps its value: with fiscalEntry
  // false and automaticMode true it still reads "Automatico ligado", only disabled, so the choice
  // is there when entry is turned on again.
  m_automatic->setFieldEnabled(entryOn);
}

// Takes a single text model because the check interval is the card's only typed setting; both
// switches report through actions.
PricingCard::PricingCard(TextModel& checkInterval, PricingCardActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"PricingCard"_s);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::sellOutlined, u"Pricing"_s,
      u"Consulta precos liberados na Brivex e controla a aplicacao no Trelmo."_s);
  m_applyPrices = settingsSwitch(
      u"Pricing ativado"_s,
      u"Quando ativo, consulta /precos/listar e controla alteracoes em est_produto_preco somente para a filial destino."_s,
      std::move(actions.setApplyPrices), u"applyPricesSwitch"_s);
  m_approval = settingsSwitch(
      u"Requer confirmacao"_s,
      u"Quando ativo, os precos retornados ficam aguardando revisao na tela Pricing antes de alterar o Trelmo."_s,
      std::move(actions.setRequireApproval), u"approvalSwitch"_s);
  addSwitchPair(column, m_applyPrices, m_approval);
  column.addSpacing(12);
  // The fallback constant supplies the hint, so an empty field still shows the interval used in
  // its place.
  auto* interval = numberField(checkInterval, u"Buscar precos a cada"_s,
                               number_setting::kPriceCheckIntervalMinutes,
                               u"priceCheckIntervalMinutes"_s, u"min"_s);
  interval->setFixedWidth(260);
  column.addWidget(interval);
}

// Pricing governs the approval switch: the approval value is shown in either case but can be
// changed only while applyPrices is true. With applyPrices false and requireApproval true, the
// switch stays on and disabled.
void PricingCard::render(const PricingCardInput& input) {
  const bool applying = input.applyPrices;
  m_applyPrices->setValue(applying);
  m_applyPrices->setTitle(applying ? u"Pricing ativado"_s : u"Pricing desativado"_s);
  m_approval->setValue(input.requireApproval);
  m_approval->setFieldEnabled(applying);
}

// Puts the enabling switch, API address, interval and regular send in the top row, with the full
// load and period resend in a row of their own. The three buttons are kept as members because
// render updates them together.
DocumentsCard::DocumentsCard(DocumentsCardTexts texts, DocumentsCardActions actions,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"DocumentsCard"_s);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::descriptionOutlined, u"Documentos Fiscais - Entradas e saídas"_s,
      u"Envio incremental de precos/ofertas e documentos C100/C170 de compras e vendas."_s);
  auto* top = new QWidget;
  auto* row = new SwitchLayout(820, 12, top);
  row->setContentsMargins(0, 0, 0, 0);
  m_enabled = settingsSwitch(u"Documentos fiscais ligado"_s, {}, std::move(actions.setEnabled),
                             u"documentsEnabledSwitch"_s);
  m_enabled->setFixedWidth(190);
  addBottomAligned(*row, m_enabled, 0);
  // The default address is only the hint; the text itself comes from the baseUrl model, which is
  // left unchanged here.
  addBottomAligned(
      *row, settingsField(texts.baseUrl, fieldSpec(u"Endereco da API"_s, defaultBrivexBaseUrl()),
                          u"pricingBaseUrl"_s));
  auto* interval =
      numberField(texts.intervalMinutes, u"Enviar a cada"_s,
                  number_setting::kPricingIntervalMinutes, u"pricingIntervalMinutes"_s, u"min"_s);
  interval->setFixedWidth(170);
  addBottomAligned(*row, interval, 0);
  m_sendDocuments =
      settingsButton(icon::priceCheckOutlined, u"Enviar documentos"_s, DButtonVariant::Filled,
                     std::move(actions.sendDocuments), u"sendDocumentsButton"_s);
  addBottomAligned(*row, settingsButtonRow({m_sendDocuments}, 10), 0);
  column.addWidget(top);
  column.addSpacing(12);

  m_fullLoad =
      settingsButton(icon::cloudSyncOutlined, u"Enviar carga geral"_s, DButtonVariant::Outlined,
                     std::move(actions.sendFullLoad), u"fullLoadButton"_s);
  m_resendPeriod =
      settingsButton(icon::historyOutlined, u"Reenviar periodo"_s, DButtonVariant::Outlined,
                     std::move(actions.resendPeriod), u"resendPeriodButton"_s);
  column.addWidget(settingsButtonRow({m_fullLoad, m_resendPeriod}, 10));
  column.addSpacing(12);
  m_skipWithoutKey =
      settingsSwitch(u"Nao enviar notas sem chave"_s,
                     u"Quando ativo, documentos C100/C170 sem chave NF-e ficam fora do payload."_s,
                     std::move(actions.setSkipWithoutKey), u"skipWithoutKeySwitch"_s);
  // Goes beside the skip switch through addSwitchPair, but render treats the two differently: only
  // the skip switch follows the enabled flag.
  m_manifestTables = settingsSwitch(
      u"Guardar no Trelmo para manifestacao"_s,
      u"Mantem os documentos monitorados tambem nas tabelas md_configuracao, md_destinatario, md_log, md_manifestacao e md_pesquisa quando elas existirem no Trelmo."_s,
      std::move(actions.setStoreForManifestation), u"manifestTablesSwitch"_s);
  addSwitchPair(column, m_skipWithoutKey, m_manifestTables);
  column.addSpacing(8);
  column.addWidget(settingsNote(
      u"Este ciclo usa a mesma chave Brivex configurada em cada filial para enviar ofertas e C100/C170 das compras e vendas da janela fiscal configurada."_s));
}

// Works out one readiness flag for the three send buttons, then gives each its own busy flag so
// that only the running one changes its label.
void DocumentsCard::render(const DocumentsCardInput& input) {
  const bool on = input.enabled;
  const bool sending = input.sendingDocuments;
  const bool fullLoad = input.sendingFullLoad;
  const bool resending = input.resendingPeriod;
  // The three sends exclude one another: any one in progress disables all the buttons. With
  // documents on, Trelmo validated and only sendingFullLoad true, ready is false, the full load
  // button reads "Enviando carga" and the other two keep their idle labels while disabled.
  const bool ready = input.trelmoValidated && on && !(sending || fullLoad || resending);
  m_enabled->setValue(on);
  m_enabled->setTitle(on ? u"Documentos fiscais ligado"_s : u"Documentos fiscais desligado"_s);
  renderSettingsButton(*m_sendDocuments, sending, u"Enviar documentos"_s, u"Enviando documentos"_s,
                       ready);
  renderSettingsButton(*m_fullLoad, fullLoad, u"Enviar carga geral"_s, u"Enviando carga"_s, ready);
  renderSettingsButton(*m_resendPeriod, resending, u"Reenviar periodo"_s, u"Reenviando periodo"_s,
                       ready);
  m_skipWithoutKey->setValue(input.skipWithoutKey);
  // The skip option can be edited only while documents are on; its stored value is still shown
  // when they are off.
  m_skipWithoutKey->setFieldEnabled(on);
  // Only the value is set here, so this switch stays editable whether documents are on or off.
  m_manifestTables->setValue(input.storeForManifestation);
}
