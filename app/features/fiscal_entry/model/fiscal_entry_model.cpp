/*
 * Holds the state of the fiscal entry screen and fills it with four backend loads that run side by
 * side, each replacing its own part only when a usable reply arrives. The queue, counts and donut
 * values are computed from that state on each call, and notify tells readers to ask again. The
 * rule form lives in text models plus a branch, an operation key and a tax mode; saving or
 * deleting a rule ends in a full reload. Coroutines that use the model after a wait first test a
 * life guard, since the model may be destroyed meanwhile.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"

#include <algorithm>
#include <memory>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/helpers/app_helpers.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/json_read.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/send_summaries.h"

// Set-up, the loads, the derived lists and the rule form; the invoice and XML actions are in
// fiscal_entry_model_actions.cpp.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

using FirstFailure = std::shared_ptr<std::optional<Failure>>;

// Waits for one load and keeps its failure when it is the first to fail.
QCoro::Task<> noteFailure(QCoro::Task<Result<void>> load, FirstFailure first) {
  // First means first to finish badly, not first in loadData's order: if the rules fail before the
  // documents do, the rules' failure is kept. The slot is shared rather than a local of loadData,
  // so a load still running after loadData has left early writes to live memory. No member is
  // touched here, hence no life guard.
  const Result<void> result = co_await std::move(load);
  if (!result && !first->has_value()) *first = result.failure();
}

}  // namespace

FiscalEntryModel::FiscalEntryModel(AppContext& context, const BranchDirectory& branches,
                                   RefreshMonitorData refreshMonitorData,
                                   FinishBrivexActivity finishBrivexActivity,
                                   FiscalEntryDialogs dialogs, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_branches(branches),
      m_refreshMonitorData(std::move(refreshMonitorData)),
      m_finishBrivexActivity(std::move(finishBrivexActivity)),
      m_dialogs(std::move(dialogs)) {}

void FiscalEntryModel::start() {
  // With no branch listed the id stays empty, and saveRule then asks for a branch instead of
  // sending.
  const QList<BranchConfig>& listed = m_branches.branches();
  m_ruleBranchId = listed.isEmpty() ? QString() : listed.first().id;
  loadData();
}

// The stored id may no longer be in the directory. The first listed branch then stands in without
// m_ruleBranchId being changed, so the earlier choice shows again if its branch returns.
QString FiscalEntryModel::shownRuleBranchId() const {
  const QList<BranchConfig>& listed = m_branches.branches();
  if (branchById(listed, m_ruleBranchId)) return m_ruleBranchId;
  return listed.isEmpty() ? QString() : listed.first().id;
}

QList<FiscalEntryDocument> FiscalEntryModel::queueDocuments() const {
  QList<FiscalEntryDocument> shown;
  for (const FiscalEntryDocument& document : m_documents) {
    // Queue membership is tested before the filter, so a filter naming a status outside the queue
    // gives an empty list. The order of m_documents is kept.
    if (!isFiscalEntryQueueStatus(document)) continue;
    if (m_statusFilter != kAllQueueStatuses &&
        effectiveFiscalEntryStatus(document) != m_statusFilter)
      continue;
    shown.append(document);
  }
  return shown;
}

// Leaves the status filter out, so the number stays the same while the user switches filters.
int FiscalEntryModel::queueDocumentCount() const {
  return int(std::count_if(m_documents.cbegin(), m_documents.cend(), isFiscalEntryQueueStatus));
}

// Counts all stored documents, inside the queue or not: the counts add up to the size of
// m_documents, not to queueDocumentCount.
QHash<QString, int> FiscalEntryModel::statusCounts() const {
  QHash<QString, int> counts;
  for (const FiscalEntryDocument& document : m_documents)
    ++counts[effectiveFiscalEntryStatus(document)];
  return counts;
}

QList<FiscalEntryDonutCount> FiscalEntryModel::donutCounts() const {
  const QHash<QString, int> counts = statusCounts();
  // A status no document has is absent from the hash and reads as 0, so the donut keeps its seven
  // entries even with no documents.
  const auto count = [&counts](const char16_t* status) {
    return qint64(counts.value(QString::fromUtf16(status)));
  };
  // The last entry comes from the backend's summary and the others from the loaded documents. The
  // two arrive by separate loads, so for a moment they may reflect different times.
  return {
      {u"CFOP sem operacao"_s, count(u"waiting_operation_link"), Tone::Warning},
      {u"Aguardando produto"_s, count(u"waiting_product_link"), Tone::Danger},
      {u"Revisar ICMS"_s, count(u"waiting_tax_rule"), Tone::Warning},
      {u"Prontas para lancar"_s, count(u"ready"), Tone::Success},
      {u"Rejeitadas"_s, count(u"rejected"), Tone::DangerContainer},
      {u"Ja lancadas"_s, count(u"already_registered"), Tone::Brand},
      {u"Lancadas hoje"_s, m_summary.launchedToday, Tone::Info},
  };
}

void FiscalEntryModel::setStatusFilter(QString filter) {
  m_statusFilter = std::move(filter);
  // The queue changes here though the documents do not. loadDocuments raises the same version, so
  // a reader can compare one number to know whether to rebuild its rows.
  ++m_queueVersion;
  notify();
}

// An operation chosen for the former branch is dropped; selectOperation also does the notify.
void FiscalEntryModel::selectRuleBranch(QString branchId) {
  m_ruleBranchId = std::move(branchId);
  selectOperation(std::nullopt);
}

// Key, id, code and description are written together so they cannot describe different operations;
// nullopt empties all four. Id 12 with code 5 becomes the texts "12" and "5", which saveRule
// parses back into numbers.
void FiscalEntryModel::selectOperation(std::optional<FiscalEntryOperationOption> option) {
  m_selectedOperationKey = option ? operationOptionKey(*option) : QString();
  m_operationId.setText(option ? QString::number(option->id) : QString());
  m_operationCode.setText(option ? QString::number(option->code) : QString());
  m_operationDescription.setText(option ? option->description : QString());
  notify();
}

void FiscalEntryModel::setTaxRuleMode(std::optional<QString> mode) {
  m_taxRuleMode = mode.value_or(kXmlTaxRuleMode.toString());
  notify();
}

void FiscalEntryModel::setRulesExpanded(bool expanded) {
  m_rulesExpanded = expanded;
  notify();
}

// A count rather than a flag, because loads can overlap: with two under way the first to end
// leaves 1 and the screen still loading. The test keeps the count from going below zero.
void FiscalEntryModel::endLoading() {
  if (m_loadingCount > 0) --m_loadingCount;
  notify();
}

QCoro::Task<Result<void>> FiscalEntryModel::loadData(bool showError) {
  const auto guard = lifeGuard();
  ++m_loadingCount;
  notify();
  const FirstFailure first = std::make_shared<std::optional<Failure>>();
  // All four are under way before the first is waited for.
  QCoro::Task<> documents = noteFailure(loadDocuments(), first);
  QCoro::Task<> summary = noteFailure(loadSummary(), first);
  QCoro::Task<> rules = noteFailure(loadRules(), first);
  QCoro::Task<> operations = noteFailure(loadOperations(), first);
  co_await documents;
  // The model can go away during any of the four waits, so each is followed by this test. Success
  // is returned because no screen is left to report to.
  if (!guard) co_return Result<void>();
  co_await summary;
  if (!guard) co_return Result<void>();
  co_await rules;
  if (!guard) co_return Result<void>();
  co_await operations;
  if (!guard) co_return Result<void>();
  // Reached after failed loads too, since noteFailure stores a failure instead of passing it on;
  // the count raised above is thus taken back either way.
  endLoading();
  if (!first->has_value()) co_return Result<void>();
  // Without showError the caller gets the failure to handle. With it the failure ends in a toast
  // and the caller sees success, so it is not reported twice.
  if (!showError) co_return **first;
  m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(**first));
  co_return Result<void>();
}

QCoro::Task<Result<void>> FiscalEntryModel::loadDocuments() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryDocuments, {},
                           fiscalEntryDocumentsQuery());
  if (!guard) co_return Result<void>();
  Result<std::optional<QList<FiscalEntryDocument>>> documents =
      readListReply<FiscalEntryDocument>(response, fiscalEntryListPolicy());
  if (!documents) co_return documents.failure();
  // A reply the policy tolerates without a list keeps the documents already shown, rather than
  // emptying the queue.
  if (!documents->has_value()) co_return Result<void>();
  m_documents = **std::move(documents);
  ++m_queueVersion;
  notify();
  co_return Result<void>();
}

QCoro::Task<Result<void>> FiscalEntryModel::loadSummary() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntrySummary);
  if (!guard) co_return Result<void>();
  // readFiscalEntryObject takes a reply, not a Result, so a failed call must leave before it.
  if (!response) co_return response.failure();
  const auto object = readFiscalEntryObject(*response);
  if (!object) co_return object.failure();
  if (!object->has_value()) co_return Result<void>();
  m_summary = FiscalEntrySummary::fromJson(**object);
  notify();
  co_return Result<void>();
}

QCoro::Task<Result<void>> FiscalEntryModel::loadRules() {
  const auto guard = lifeGuard();
  m_rulesLoading = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryRules);
  if (!guard) co_return Result<void>();
  // Cleared before the reply is read, so none of the exits below can leave the rules marked as
  // loading.
  m_rulesLoading = false;
  notify();
  // A rule with a wrongly typed "enabled" fails the whole list.
  Result<std::optional<QList<FiscalEntryOperationRule>>> rules =
      readListReply<FiscalEntryOperationRule>(response, fiscalEntryListPolicy());
  if (!rules) co_return rules.failure();
  if (!rules->has_value()) co_return Result<void>();
  m_rules = **std::move(rules);
  notify();
  co_return Result<void>();
}

QCoro::Task<Result<void>> FiscalEntryModel::loadOperations() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryOperations);
  if (!guard) co_return Result<void>();
  Result<std::optional<QList<FiscalEntryOperationOption>>> operations =
      readListReply<FiscalEntryOperationOption>(response, fiscalEntryListPolicy());
  if (!operations) co_return operations.failure();
  if (!operations->has_value()) co_return Result<void>();
  // Only the options are replaced: an operation already picked in the form keeps its key and
  // texts.
  m_operations = **std::move(operations);
  notify();
  co_return Result<void>();
}

// Starts a rule from an invoice. Both checks come before the first write, so a refused invoice
// leaves the form as it was.
void FiscalEntryModel::prepareOperationLinkFromDocument(const FiscalEntryDocument& document) {
  if (document.mainCfop.isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"Esta nota nao trouxe CFOP recebido."_s);
    return;
  }
  // The card offers only the listed branches: a rule for another one would be saved for the
  // branch shown instead.
  if (!branchById(m_branches.branches(), document.branchId)) {
    m_context.ui.toast(
        ToastKind::Warning,
        u"A filial desta nota nao esta entre as filiais configuradas. Cadastre-a em Configuracoes > Filiais para vincular o CFOP."_s);
    return;
  }
  m_ruleBranchId = document.branchId;
  m_mainCfop.setText(document.mainCfop);
  // The fields the invoice does not supply are reset, so nothing typed for an earlier rule slips
  // into this one. selectOperation comes last because it notifies, and readers then see the whole
  // new form.
  m_entryCfop.setText({});
  m_supplierDocuments.setText({});
  m_taxRuleMode = kXmlTaxRuleMode.toString();
  selectOperation(std::nullopt);
  m_context.ui.toast(
      ToastKind::Success,
      u"Filial e CFOP recebido preenchidos. Informe o CFOP de entrada, escolha a operacao do Trelmo e salve a regra."_s);
}

// The branch is left as it is, so several rules can be entered for one branch in a row.
void FiscalEntryModel::clearRuleForm() {
  for (TextModel* text : {&m_mainCfop, &m_entryCfop, &m_operationId, &m_operationCode,
                          &m_operationDescription, &m_supplierDocuments})
    text->setText({});
  m_selectedOperationKey.clear();
  m_taxRuleMode = kXmlTaxRuleMode.toString();
  notify();
}

QCoro::Task<> FiscalEntryModel::saveRule() {
  const auto guard = lifeGuard();
  RuleForm form;
  // What the card shows is what is saved, also while the rule branch is not listed.
  form.branchId = shownRuleBranchId();
  form.mainCfop = m_mainCfop.text();
  form.entryCfop = m_entryCfop.text();
  // The branch is empty here only when none is listed or the listed one has no id, as
  // shownRuleBranchId falls back to the first. A CFOP of spaces counts as missing.
  if (form.branchId.isEmpty() || form.mainCfop.trimmed().isEmpty() ||
      form.entryCfop.trimmed().isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"Informe filial, CFOP recebido e CFOP de entrada."_s);
    co_return;
  }
  form.operationId = json_read::parseWholeNumber(m_operationId.text().trimmed());
  form.operationCode = json_read::parseWholeNumber(m_operationCode.text().trimmed());
  // One of the two numbers is enough: a blank id with code "5" passes. Text that does not parse as
  // a whole number counts as absent.
  if (!form.operationId && !form.operationCode) {
    m_context.ui.toast(ToastKind::Warning, u"Escolha a operacao do Trelmo."_s);
    co_return;
  }
  form.taxRuleMode = m_taxRuleMode;
  form.supplierDocuments = m_supplierDocuments.text();
  // The suppliers are required in this mode alone; in another mode whatever was typed still goes
  // into the form, unchecked.
  if (m_taxRuleMode == kProductSuppliersTaxRuleMode && form.supplierDocuments.trimmed().isEmpty()) {
    m_context.ui.toast(
        ToastKind::Warning,
        u"Informe os CNPJs/CPFs dos fornecedores que devem usar a regra tributaria do produto."_s);
    co_return;
  }
  form.operationDescription = m_operationDescription.text();
  // Set after the checks, so their early returns have nothing to undo. Failure and success below
  // both run on to the reset at the end, and after a success the flag also covers the reload.
  m_savingRule = true;
  notify();
  Json body = ruleSaveBody(form);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryRuleSave,
                           PathArgs(), Query(), std::move(body));
  if (!guard) co_return;
  if (!response) {
    m_context.ui.toast(ToastKind::Error, communicationFailedText());
  } else if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
  } else {
    // Only a successful save empties the form; after a failure the typed values stay for another
    // try.
    clearRuleForm();
    m_context.ui.toast(ToastKind::Success, u"Vinculo CFOP/operacao salvo."_s);
    co_await loadData();
    if (!guard) co_return;
  }
  m_savingRule = false;
  notify();
}

QCoro::Task<> FiscalEntryModel::deleteOperationRule(FiscalEntryOperationRule rule) {
  const auto guard = lifeGuard();
  // The id is preferred, then the code, then a dash: a rule without an id but with code 5 is shown
  // as "5".
  const QString operation = rule.trelmoOperationId     ? QString::number(*rule.trelmoOperationId)
                            : rule.trelmoOperationCode ? QString::number(*rule.trelmoOperationCode)
                                                       : u"-"_s;
  ConfirmRequest confirmation(
      u"Remover vinculo CFOP?"_s,
      u"O vinculo do CFOP "_s + rule.mainCfop + u" com a operacao "_s + operation +
          u" sera removido. Notas que dependerem dele voltarao a pedir vinculo antes do lancamento."_s,
      u"Remover"_s);
  const std::optional<bool> answer = co_await m_context.ui.confirm(std::move(confirmation));
  // No answer and a refusal both stop here; only an explicit true goes on to delete.
  if (!guard || answer != true) co_return;
  PathArgs args;
  args.append({u"id"_s, QString::number(rule.id)});
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kFiscalEntryRuleDelete, std::move(args));
  if (!guard) co_return;
  if (!response) {
    m_context.ui.toast(ToastKind::Error, communicationFailedText());
    co_return;
  }
  if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
    co_return;
  }
  m_context.ui.toast(ToastKind::Success, u"Vinculo CFOP removido."_s);
  // Reloads everything, not just the rules, because invoices that relied on this one may now have
  // another status. Nothing of the model is used after this wait, so no guard test follows.
  co_await loadData();
}
