/*
 * Pages through a block's records and carries out field saves and restores against the service.
 * Each page load takes a number from m_pageRequest, and its reply is applied only if that number
 * is still the latest. m_records then decides which text models and scroll offsets survive, so it
 * must be up to date before disposeUnusedControllers() runs. A change marks its cell busy, calls
 * the service, then goes through reloadAfterChange(), which reloads the screen first and the page
 * second. The life guard is tested after each wait.
 */
#include "app/features/sped/model/sped_records_preview_model.h"

#include <QSet>

#include "app/api/failure_texts/sped_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_requests.h"
#include "app/helpers/list_page.h"
#include "app/helpers/text_model.h"
#include "app/platform/app_context.h"

using namespace Qt::StringLiterals;

// The total starts from the block's own count, so the pager has a figure before the first reply;
// it is read from m_inputs because the parameter has been moved from.
SpedRecordsPreviewModel::SpedRecordsPreviewModel(AppContext& context, SpedPreviewInputs inputs,
                                                 Reload reload, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_inputs(std::move(inputs)),
      m_reload(std::move(reload)),
      m_total(m_inputs.block.effectiveRecordCount()) {}

void SpedRecordsPreviewModel::start() {
  loadPage(1);
}

qint64 SpedRecordsPreviewModel::lastPage() const {
  return ListPage{.page = m_page, .size = kPageSize, .total = m_total}.count();
}

void SpedRecordsPreviewModel::setInputs(SpedPreviewInputs inputs) {
  // Both comparisons need the old inputs, so they are taken before the move replaces them.
  const bool sameSource = inputs.block.code == m_inputs.block.code &&
                          inputs.moduleKey == m_inputs.moduleKey && inputs.root == m_inputs.root;
  const qint64 previousCount = m_inputs.block.effectiveRecordCount();
  m_inputs = std::move(inputs);
  if (sameSource) {
    const qint64 count = m_inputs.block.effectiveRecordCount();
    if (count == previousCount) return;
    m_total = count;
    notify();
    // If the operator is on page 3 and the new count leaves two pages, page 2 is loaded; a page
    // still within range is not reloaded.
    if (m_page > lastPage()) loadPage(lastPage());
    return;
  }
  restart();
}

void SpedRecordsPreviewModel::startOver(SpedPreviewInputs inputs) {
  m_inputs = std::move(inputs);
  restart();
}

// Expects m_inputs to be set already. The records are cleared before the disposal, so no text
// model or scroll offset is carried over.
void SpedRecordsPreviewModel::restart() {
  m_page = 1;
  m_records.clear();
  m_total = m_inputs.block.effectiveRecordCount();
  m_message.reset();
  m_error.reset();
  disposeUnusedControllers();
  loadPage(1);
}

// Only neighbours are joined: codes A, A, B, A give three groups, and the service's order is kept.
QList<QList<SpedRecord>> SpedRecordsPreviewModel::recordGroups(const QList<SpedRecord>& records) {
  QList<QList<SpedRecord>> groups;
  for (const SpedRecord& record : records) {
    if (groups.isEmpty() || groups.last().first().code != record.code)
      groups.append(QList<SpedRecord>());
    groups.last().append(record);
  }
  return groups;
}

QString SpedRecordsPreviewModel::cellKey(const QString& identityKey,
                                         const QString& fieldName) const {
  return m_inputs.block.code + u'|' + identityKey + u'|' + fieldName;
}

TextModel* SpedRecordsPreviewModel::controllerFor(const SpedRecord& record,
                                                  const QString& fieldName) {
  const QString key = cellKey(record.identityKey(), fieldName);
  const SpedRecordField* field = record.fieldByName(fieldName);
  const QString value = field ? field->value : QString();
  auto found = m_controllers.find(key);
  if (found == m_controllers.end())
    found = m_controllers.emplace(key, new TextModel(value, this)).first;
  // An idle cell is set back to the record's value whenever the two differ, while a busy one keeps
  // the text being saved.
  if (found->second->text() != value && !m_busyCells.contains(key)) found->second->setText(value);
  return found->second;
}

int SpedRecordsPreviewModel::scrollOffsetFor(const QString& identityKey) {
  // An unknown group is stored with offset 0; a known one keeps its offset.
  return m_scrollOffsets.try_emplace(identityKey, 0).first->second;
}

void SpedRecordsPreviewModel::setScrollOffset(const QString& identityKey, int offset) {
  m_scrollOffsets[identityKey] = offset;
}

QStringList SpedRecordsPreviewModel::controllerKeys() const {
  QStringList keys;
  for (const auto& entry : m_controllers) keys << entry.first;
  return keys;
}

QStringList SpedRecordsPreviewModel::scrollKeys() const {
  QStringList keys;
  for (const auto& entry : m_scrollOffsets) keys << entry.first;
  return keys;
}

void SpedRecordsPreviewModel::disposeUnusedControllers() {
  QSet<QString> cells, identities;
  for (const SpedRecord& record : m_records) {
    const QString identity = record.identityKey();
    identities.insert(identity);
    for (const SpedRecordField& field : record.fields) cells.insert(cellKey(identity, field.name));
  }
  for (auto it = m_controllers.begin(); it != m_controllers.end();) {
    if (cells.contains(it->first)) {
      ++it;
      continue;
    }
    // Deletion waits for the event loop, so a view still using the text model in this call is not
    // left with a dangling pointer.
    it->second->deleteLater();
    it = m_controllers.erase(it);
  }
  std::erase_if(m_scrollOffsets,
                [&](const auto& entry) { return !identities.contains(entry.first); });
}

QCoro::Task<> SpedRecordsPreviewModel::loadPage(qint64 page) {
  const auto guard = lifeGuard();
  const quint64 request = ++m_pageRequest;
  m_loading = true;
  m_error.reset();
  notify();
  Query query;
  // Going back from page 1 would ask for page 0, which is raised to 1 here.
  query.append({u"page"_s, QString::number(std::max<qint64>(page, 1))});
  query.append({u"pageSize"_s, QString::number(kPageSize)});
  const PathArgs path = spedBlockPath(m_inputs.moduleKey, m_inputs.block.code);
  const Result<HttpResponse> reply = co_await callService(
      m_context, Service::Sped, sped_api::kRecordPage, path, spedRootQuery(m_inputs.root, query));
  // An overtaken reply leaves m_loading alone, because the newer request is still running and will
  // end it.
  if (!guard || request != m_pageRequest) co_return;
  Result<SpedRecordPage> read = readRecordPage(reply);
  if (read) {
    m_records = std::move(read.value().records);
    // The page and total come from the reply, not from the request, so the pager follows what the
    // service returned.
    m_page = read->page;
    m_total = read->totalRecords;
  } else {
    // m_page is kept on failure, so a later reload asks for the last page that was shown.
    m_records.clear();
    m_error = spedErrorMessage(read.failure());
  }
  m_loading = false;
  disposeUnusedControllers();
  notify();
}

QCoro::Task<> SpedRecordsPreviewModel::reloadAfterChange(QString message) {
  const auto guard = lifeGuard();
  // The host's reload may hand over new inputs or move the page, so m_page is read only after it.
  co_await m_reload();
  if (!guard) co_return;
  co_await loadPage(m_page);
  if (!guard) co_return;
  // Set last because restart() clears the message, and the reload above may lead there.
  m_message = std::move(message);
  notify();
}

QCoro::Task<> SpedRecordsPreviewModel::saveField(SpedRecord record, QString fieldName,
                                                 QString text) {
  const SpedRecordField* found = record.fieldByName(fieldName);
  // An unknown field, a read-only one or an unchanged text ends quietly, with no request and no
  // message.
  if (!found || !found->editable || text == found->value) co_return;
  const SpedRecordField field = *found;
  const auto guard = lifeGuard();
  // Taken before the wait: cellKey() depends on the current block, and the same key must be
  // removed from m_busyCells at the end even if the block has changed.
  const QString key = cellKey(record.identityKey(), fieldName);
  const QString blockCode = m_inputs.block.code;
  m_busyCells.insert(key);
  m_message.reset();
  notify();
  const Result<HttpResponse> reply = co_await callService(
      m_context, Service::Sped, sped_api::kFieldEdit, spedModulePath(m_inputs.moduleKey), {},
      spedFieldEditBody(blockCode, record, field, text));
  if (!guard) co_return;
  const Result<HttpResponse> checked = reply ? statusOrRaise(*reply) : reply;
  if (checked) {
    // The cell stays busy through both reloads, so the typed text is not replaced by the old value
    // before the new page arrives.
    co_await reloadAfterChange(u"Campo "_s + field.label + u" salvo."_s);
    if (!guard) co_return;
  } else {
    m_message = spedErrorMessage(checked.failure());
  }
  m_busyCells.remove(key);
  notify();
}

QCoro::Task<> SpedRecordsPreviewModel::rollbackField(SpedRecord record, QString fieldName) {
  const SpedRecordField* found = record.fieldByName(fieldName);
  // Only an overridden field has something to restore, so others send no request.
  if (!found || !found->isOverridden) co_return;
  const QString label = found->label;
  const auto guard = lifeGuard();
  const QString key = cellKey(record.identityKey(), fieldName);
  m_busyCells.insert(key);
  m_message.reset();
  notify();
  const Result<HttpResponse> reply = co_await callService(
      m_context, Service::Sped, sped_api::kFieldRollback, spedModulePath(m_inputs.moduleKey), {},
      spedFieldRollbackBody(m_inputs.block.code, record, fieldName));
  if (!guard) co_return;
  // An override the service no longer knows is as good as restored.
  const Result<HttpResponse> checked =
      reply && reply->status != 404 ? statusOrRaise(*reply) : reply;
  if (checked) {
    co_await reloadAfterChange(u"Campo "_s + label + u" restaurado."_s);
    if (!guard) co_return;
  } else {
    m_message = spedErrorMessage(checked.failure());
  }
  m_busyCells.remove(key);
  notify();
}

QCoro::Task<> SpedRecordsPreviewModel::rollbackRecord(SpedRecord record) {
  const auto guard = lifeGuard();
  // Walks its own copy of the record, as each restore reloads the page and replaces m_records.
  // Restores run one after another: two overridden fields of three make two requests, each
  // followed by its own reload if it succeeds. A failed one does not stop the rest.
  for (const SpedRecordField& field : record.fields) {
    if (!field.isOverridden) continue;
    co_await rollbackField(record, field.name);
    if (!guard) co_return;
  }
}
