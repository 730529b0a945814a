#include "app/features/settings/view/routines_tab_cards.h"

#include <QVBoxLayout>

#include "app/features/settings/view/settings_card_parts.h"
#include "app/state/commands/long_commands.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/number_setting_defaults.h"
#include "app/state/settings/settings_document.h"
#include "app/state/settings/settings_form.h"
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

TextInputSpec fieldSpec(const QString& label, const QString& hint = {}) {
  TextInputSpec spec;
  spec.label = label;
  spec.hint = hint;
  return spec;
}

// A whole number field whose hint is what it is sent as when left empty.
AppTextInput* numberField(TextModel& controller, const QString& label, qint64 fallback,
                          const QString& name, const QString& suffix = {}) {
  return settingsNumberField(controller, fieldSpec(label, QString::number(fallback)),
                             NumberTextValidator::Kind::Whole, name, suffix);
}

}  // namespace

delmora::DSwitchToggle* flagSwitch(const SettingsViewInputs& inputs, SettingFlag flag,
                                   const QString& title, const QString& subtitle,
                                   const QString& name) {
  return settingsSwitch(
      title, subtitle, [set = inputs.actions.setSwitch[std::size_t(flag)]](bool on) { set(on); },
      name);
}

RoutineCard::RoutineCard(const SettingsViewInputs& inputs, QWidget* parent)
    : QWidget(parent), m_inputs(inputs) {
  setObjectName(u"RoutineCard"_s);
  QVBoxLayout& column =
      settingsCardColumn(this, icon::settingsOutlined, u"Rotina geral"_s,
                         u"Horarios de envio dos produtos e de verificacao na Brivex."_s);
  const SettingsForm& form = inputs.form;
  auto* times = new QWidget;
  m_timesRow = new SwitchLayout(1040, 12, times);
  m_timesRow->setContentsMargins(0, 0, 0, 0);
  m_time1 =
      settingsField(form.send0200Time1Text(),
                    fieldSpec(u"Enviar produtos - horario 1"_s, u"08:00"_s), u"send0200Time1"_s);
  addBottomAligned(*m_timesRow, m_time1);
  addBottomAligned(
      *m_timesRow,
      settingsField(form.send0200Time2Text(),
                    fieldSpec(u"Enviar produtos - horario 2"_s, u"18:00"_s), u"send0200Time2"_s));
  addBottomAligned(*m_timesRow,
                   numberField(form.pollingText(), u"Buscar respostas a cada"_s,
                               number_setting::kPollingMinutes, u"pollingMinutes"_s, u"min"_s));
  m_checkReturns =
      settingsButton(icon::cloudDownloadOutlined, u"Buscar retornos"_s, DButtonVariant::Outlined,
                     inputs.actions.checkProductReturnsNow, u"checkReturnsButton"_s);
  m_sendProducts = settingsButton(icon::sendRounded, u"Enviar produtos"_s, DButtonVariant::Filled,
                                  inputs.actions.send0200Now, u"sendProductsButton"_s);
  addBottomAligned(*m_timesRow, settingsButtonRow({m_checkReturns, m_sendProducts}, 10), 0);
  column.addWidget(times);
  column.addSpacing(12);

  m_taxCorrections = flagSwitch(
      inputs, SettingFlag::ApplyTaxCorrectionsToItems, u"Aplicar correcao tributaria nos itens"_s,
      u"Quando desligado, retornos Brivex nao criam nem vinculam tributacao automaticamente nos produtos."_s,
      u"taxCorrectionsSwitch"_s);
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
  m_fiscalEntry = flagSwitch(inputs, SettingFlag::FiscalEntryEnabled, u"Escrituracao ligada"_s, {},
                             u"fiscalEntrySwitch"_s);
  m_automatic = flagSwitch(inputs, SettingFlag::FiscalEntryAutomaticMode, u"Automatico ligado"_s,
                           {}, u"automaticSwitch"_s);
  for (delmora::DSwitchToggle* toggle : {m_fiscalEntry, m_automatic}) {
    toggle->setFixedWidth(190);
    addBottomAligned(*entryRow, toggle, 0);
  }
  addBottomAligned(*entryRow,
                   numberField(form.fiscalEntryIntervalText(), u"Consultar notas a cada"_s,
                               number_setting::kFiscalEntryIntervalMinutes,
                               u"fiscalEntryIntervalMinutes"_s, u"min"_s));
  addBottomAligned(*entryRow,
                   numberField(form.fiscalEntryPageSizeText(), u"Itens por pagina"_s,
                               number_setting::kFiscalEntryPageSize, u"fiscalEntryPageSize"_s));
  column.addWidget(entry);
}

void RoutineCard::render() {
  const SettingsViewInputs& in = m_inputs;
  const bool validated = in.session.trelmoValidated();
  const bool checking = in.commands.checkingReturns();
  const bool sending = in.commands.sending0200();
  renderSettingsButton(*m_checkReturns, checking, u"Buscar retornos"_s, u"Buscando retornos"_s,
                       validated && !checking && !in.commands.brivexBusy());
  renderSettingsButton(*m_sendProducts, sending, u"Enviar produtos"_s, u"Enviando produtos"_s,
                       validated && !sending);
  m_taxCorrections->setValue(in.form.flag(SettingFlag::ApplyTaxCorrectionsToItems));
  const bool entryOn = in.form.flag(SettingFlag::FiscalEntryEnabled);
  m_fiscalEntry->setValue(entryOn);
  m_fiscalEntry->setTitle(entryOn ? u"Escrituracao ligada"_s : u"Escrituracao desligada"_s);
  const bool automatic = in.form.flag(SettingFlag::FiscalEntryAutomaticMode);
  m_automatic->setValue(automatic);
  m_automatic->setTitle(automatic ? u"Automatico ligado"_s : u"Automatico desligado"_s);
  m_automatic->setFieldEnabled(entryOn);
}

PricingCard::PricingCard(const SettingsViewInputs& inputs, QWidget* parent)
    : QWidget(parent), m_inputs(inputs) {
  setObjectName(u"PricingCard"_s);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::sellOutlined, u"Pricing"_s,
      u"Consulta precos liberados na Brivex e controla a aplicacao no Trelmo."_s);
  m_applyPrices = flagSwitch(
      inputs, SettingFlag::ApplyReleasedProductPrices, u"Pricing ativado"_s,
      u"Quando ativo, consulta /precos/listar e controla alteracoes em est_produto_preco somente para a filial destino."_s,
      u"applyPricesSwitch"_s);
  m_approval = flagSwitch(
      inputs, SettingFlag::RequireProductPriceApproval, u"Requer confirmacao"_s,
      u"Quando ativo, os precos retornados ficam aguardando revisao na tela Pricing antes de alterar o Trelmo."_s,
      u"approvalSwitch"_s);
  addSwitchPair(column, m_applyPrices, m_approval);
  column.addSpacing(12);
  auto* interval = numberField(
      inputs.form.pricingPriceCheckIntervalText(), u"Buscar precos a cada"_s,
      number_setting::kPriceCheckIntervalMinutes, u"priceCheckIntervalMinutes"_s, u"min"_s);
  interval->setFixedWidth(260);
  column.addWidget(interval);
}

void PricingCard::render() {
  const bool applying = m_inputs.form.flag(SettingFlag::ApplyReleasedProductPrices);
  m_applyPrices->setValue(applying);
  m_applyPrices->setTitle(applying ? u"Pricing ativado"_s : u"Pricing desativado"_s);
  m_approval->setValue(m_inputs.form.flag(SettingFlag::RequireProductPriceApproval));
  m_approval->setFieldEnabled(applying);
}

DocumentsCard::DocumentsCard(const SettingsViewInputs& inputs, QWidget* parent)
    : QWidget(parent), m_inputs(inputs) {
  setObjectName(u"DocumentsCard"_s);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::descriptionOutlined, u"Documentos Fiscais - Entradas e saídas"_s,
      u"Envio incremental de precos/ofertas e documentos C100/C170 de compras e vendas."_s);
  const SettingsForm& form = inputs.form;
  auto* top = new QWidget;
  auto* row = new SwitchLayout(820, 12, top);
  row->setContentsMargins(0, 0, 0, 0);
  m_enabled = flagSwitch(inputs, SettingFlag::FiscalDocumentsEnabled,
                         u"Documentos fiscais ligado"_s, {}, u"documentsEnabledSwitch"_s);
  m_enabled->setFixedWidth(190);
  addBottomAligned(*row, m_enabled, 0);
  addBottomAligned(*row, settingsField(form.pricingBaseUrlText(),
                                       fieldSpec(u"Endereco da API"_s, defaultBrivexBaseUrl()),
                                       u"pricingBaseUrl"_s));
  auto* interval =
      numberField(form.pricingIntervalText(), u"Enviar a cada"_s,
                  number_setting::kPricingIntervalMinutes, u"pricingIntervalMinutes"_s, u"min"_s);
  interval->setFixedWidth(170);
  addBottomAligned(*row, interval, 0);
  m_sendDocuments =
      settingsButton(icon::priceCheckOutlined, u"Enviar documentos"_s, DButtonVariant::Filled,
                     inputs.actions.sendPricingNow, u"sendDocumentsButton"_s);
  addBottomAligned(*row, settingsButtonRow({m_sendDocuments}, 10), 0);
  column.addWidget(top);
  column.addSpacing(12);

  m_fullLoad =
      settingsButton(icon::cloudSyncOutlined, u"Enviar carga geral"_s, DButtonVariant::Outlined,
                     inputs.actions.sendFiscalDocumentsFullLoad, u"fullLoadButton"_s);
  m_resendPeriod =
      settingsButton(icon::historyOutlined, u"Reenviar periodo"_s, DButtonVariant::Outlined,
                     inputs.actions.resendFiscalDocumentsPeriod, u"resendPeriodButton"_s);
  column.addWidget(settingsButtonRow({m_fullLoad, m_resendPeriod}, 10));
  column.addSpacing(12);
  m_skipWithoutKey = flagSwitch(
      inputs, SettingFlag::SkipFiscalDocumentsWithoutAccessKey, u"Nao enviar notas sem chave"_s,
      u"Quando ativo, documentos C100/C170 sem chave NF-e ficam fora do payload."_s,
      u"skipWithoutKeySwitch"_s);
  m_manifestTables = flagSwitch(
      inputs, SettingFlag::StoreInTrelmoManifestTables, u"Guardar no Trelmo para manifestacao"_s,
      u"Mantem os documentos monitorados tambem nas tabelas md_configuracao, md_destinatario, md_log, md_manifestacao e md_pesquisa quando elas existirem no Trelmo."_s,
      u"manifestTablesSwitch"_s);
  addSwitchPair(column, m_skipWithoutKey, m_manifestTables);
  column.addSpacing(8);
  column.addWidget(settingsNote(
      u"Este ciclo usa a mesma chave Brivex configurada em cada filial para enviar ofertas e C100/C170 das compras e vendas da janela fiscal configurada."_s));
}

void DocumentsCard::render() {
  const SettingsViewInputs& in = m_inputs;
  const bool on = in.form.flag(SettingFlag::FiscalDocumentsEnabled);
  const bool sending = in.commands.sendingPricing();
  const bool fullLoad = in.commands.sendingFiscalDocumentsFullLoad();
  const bool resending = in.commands.resendingFiscalDocumentsPeriod();
  const bool ready = in.session.trelmoValidated() && on && !(sending || fullLoad || resending);
  m_enabled->setValue(on);
  m_enabled->setTitle(on ? u"Documentos fiscais ligado"_s : u"Documentos fiscais desligado"_s);
  renderSettingsButton(*m_sendDocuments, sending, u"Enviar documentos"_s, u"Enviando documentos"_s,
                       ready);
  renderSettingsButton(*m_fullLoad, fullLoad, u"Enviar carga geral"_s, u"Enviando carga"_s, ready);
  renderSettingsButton(*m_resendPeriod, resending, u"Reenviar periodo"_s, u"Reenviando periodo"_s,
                       ready);
  m_skipWithoutKey->setValue(in.form.flag(SettingFlag::SkipFiscalDocumentsWithoutAccessKey));
  m_skipWithoutKey->setFieldEnabled(on);
  m_manifestTables->setValue(in.form.flag(SettingFlag::StoreInTrelmoManifestTables));
}
