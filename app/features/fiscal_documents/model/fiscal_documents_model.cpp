/*
 * Keeps the documents screen's filters, page and selection in step with the backend. Filter and
 * page changes edit m_query and start a load, which sends the query, has the reply parsed and
 * applies it to the overview, message, page and selection together. The typed texts stay in their
 * own text models and join the query only when a load starts. Loads may overlap, so each takes a
 * number and applies its reply only while that number is still the latest.
 */
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;

FiscalDocumentsModel::FiscalDocumentsModel(AppContext& context, FiscalDocumentsDialogs dialogs,
                                           QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_dialogs(std::move(dialogs)),
      m_message(u"Carregando documentos fiscais."_s) {
  // Typing changes only the labels of the active filters; the texts apply on demand.
  for (TextModel* text : {&m_accessKey, &m_issuer, &m_series, &m_number})
    connect(text, &TextModel::changed, this, [this] { notify(); });
}

// The returned task is dropped: a QCoro task starts running when called and needs no awaiting.
void FiscalDocumentsModel::start() {
  loadOverview();
}

// A failed load leaves an overview already loaded on show; before the first one, the placeholder
// receives m_message, which by then may hold the load's error.
FiscalDocumentsOverview FiscalDocumentsModel::shownOverview() const {
  if (m_overview) return *m_overview;
  return FiscalDocumentsOverview::offline(m_message, m_query.page, m_query.pageSize);
}

FiscalDocumentsQuery FiscalDocumentsModel::filtersAsTyped() const {
  FiscalDocumentsQuery query = m_query;
  query.accessKey = m_accessKey.text();
  query.issuer = m_issuer.text();
  query.series = m_series.text();
  query.number = m_number.text();
  return query;
}

// The empty page is settled first, as 0 selected of 0 documents would otherwise read as All. With
// 3 documents, 2 ticked give Some.
SelectAllState FiscalDocumentsModel::selectAllState() const {
  if (!m_overview || m_overview->documents.isEmpty()) return SelectAllState::None;
  int selected = 0;
  for (const FiscalDocumentItem& document : m_overview->documents)
    if (m_selectedKeys.contains(document.selectionKey())) ++selected;
  if (selected == m_overview->documents.size()) return SelectAllState::All;
  return selected == 0 ? SelectAllState::None : SelectAllState::Some;
}

QCoro::Task<> FiscalDocumentsModel::loadOverview(bool showAlert) {
  return load(showAlert, true);
}

QCoro::Task<> FiscalDocumentsModel::load(bool showAlert, bool mayCorrectPage) {
  const auto guard = lifeGuard();
  const quint64 number = ++m_latestLoad;
  ++m_runningLoads;
  notify();
  // The query is fixed here; a text typed while the request runs waits for the next load.
  Query parameters = overviewQuery(filtersAsTyped());
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalDocumentsOverview,
                           PathArgs(), std::move(parameters));
  if (!guard) co_return;
  if (number != m_latestLoad) {
    --m_runningLoads;
    notify();
    co_return;
  }
  // A page of hundreds of documents is read away from the window's thread, the load running
  // until it is (a named future: see offThread).
  const QFuture<Result<FiscalDocumentsOverview>> reading =
      offThread([response] { return readOverview(response); });
  Result<FiscalDocumentsOverview> overview = co_await reading;
  if (!guard) co_return;
  --m_runningLoads;
  // A newer load may have started during the parsing; this one's running count is already
  // released.
  if (number != m_latestLoad) {
    notify();
    co_return;
  }
  // A failure changes only the message: the previous overview, its version and the selection stay.
  if (!overview) {
    m_message = formatConnectionError(overview.failure());
    notify();
    if (showAlert) m_context.ui.toast(ToastKind::Error, m_message);
    co_return;
  }
  // Nothing suspends from here to the notify below, so observers are not told of a new overview
  // while the page or selection is still the old one.
  m_overview = std::move(overview).value();
  ++m_overviewVersion;
  m_query.page = m_overview->documentsPage;
  m_query.pageSize = m_overview->documentsPageSize;
  m_message = m_overview->engineMessage;
  QSet<QString> shown;
  for (const FiscalDocumentItem& document : std::as_const(m_overview->documents))
    shown.insert(document.selectionKey());
  m_selectedKeys.intersect(shown);
  // A page emptied past the end (documents launched away, a stale page number) shows the last
  // page that still has documents instead of "Mostrando 101-100".
  const qint64 total = m_overview->documentsTotalFiltered;
  // The size is raised to at least 1 so the division below cannot meet zero. The last page rounds
  // up: 100 documents at 20 a page give (100 + 19) / 20 = 5, 101 give 6, and none gives page 1.
  const qint64 size = std::max<qint64>(1, m_query.pageSize);
  const qint64 lastPage = std::max<qint64>(1, (total + size - 1) / size);
  const bool pastTheEnd = m_overview->documents.isEmpty() && total > 0 && m_query.page > lastPage;
  notify();
  if (showAlert) m_context.ui.toast(ToastKind::Success, u"Documentos fiscais atualizados."_s);
  // The second load may not correct again, so a backend that keeps answering with an empty page
  // cannot cause endless reloads.
  if (pastTheEnd && mayCorrectPage) {
    m_query.page = lastPage;
    co_await load(false, false);
  }
}

void FiscalDocumentsModel::changeFilter(const std::function<void()>& change) {
  change();
  m_query.page = 1;
  notify();
  loadOverview();
}

void FiscalDocumentsModel::setBranchFilter(std::optional<QString> value) {
  changeFilter([&] { m_query.branch = value.value_or(kAnyChoice.toString()); });
}

void FiscalDocumentsModel::setManifestationFilter(std::optional<QString> value) {
  changeFilter([&] { m_query.manifestation = value.value_or(kAnyChoice.toString()); });
}

void FiscalDocumentsModel::setFileFilter(std::optional<QString> value) {
  changeFilter([&] {
    m_query.file = value.value_or(kAnyChoice.toString());
    // Hiding the summaries would contradict a filter that asks for them, so the choice made last
    // wins; setHideSefazSummaries does the reverse.
    if (m_query.file == kSummaryFileChoice) m_query.hideSefazSummaries = false;
  });
}

void FiscalDocumentsModel::setDocumentModelFilter(std::optional<QString> value) {
  changeFilter([&] { m_query.documentModel = value.value_or(kAnyChoice.toString()); });
}

// Unlike the other choices, none falls back here to a value that overviewQuery still sends, since
// it leaves out only "all".
void FiscalDocumentsModel::setFiscalEntryFilter(std::optional<QString> value) {
  changeFilter([&] { m_query.fiscalEntry = value.value_or(kNotWrittenChoice.toString()); });
}

void FiscalDocumentsModel::setHideParticipantEntryDocuments(bool value) {
  changeFilter([&] { m_query.hideParticipantEntryDocuments = value; });
}

void FiscalDocumentsModel::setHideEventFiles(bool value) {
  changeFilter([&] { m_query.hideEventFiles = value; });
}

void FiscalDocumentsModel::setHideSefazSummaries(bool value) {
  changeFilter([&] {
    m_query.hideSefazSummaries = value;
    if (value && m_query.file == kSummaryFileChoice) m_query.file = kAnyChoice.toString();
  });
}

void FiscalDocumentsModel::toggleFiltersExpanded() {
  m_filtersExpanded = !m_filtersExpanded;
  notify();
}

QCoro::Task<> FiscalDocumentsModel::applyFilters() {
  m_query.page = 1;
  return loadOverview();
}

// Only the page size survives. The texts are emptied before the load because it reads them as it
// starts.
QCoro::Task<> FiscalDocumentsModel::clearFilters() {
  const qint64 pageSize = m_query.pageSize;
  m_query = FiscalDocumentsQuery();
  m_query.pageSize = pageSize;
  for (TextModel* text : {&m_accessKey, &m_issuer, &m_series, &m_number}) text->setText({});
  return loadOverview();
}

void FiscalDocumentsModel::goToDocumentsPage(qint64 page) {
  if (page <= 0 || page == m_query.page) return;
  m_query.page = page;
  loadOverview();
}

// A page number means another place under another size: page 6 starts at document 101 with 20 a
// page, but at 251 with 50.
void FiscalDocumentsModel::changeDocumentsPageSize(qint64 size) {
  m_query.page = 1;
  m_query.pageSize = size;
  loadOverview();
}

void FiscalDocumentsModel::toggleSelected(const QString& key, std::optional<bool> ticked) {
  if (ticked.value_or(false))
    m_selectedKeys.insert(key);
  else
    m_selectedKeys.remove(key);
  notify();
}

void FiscalDocumentsModel::selectAll(std::optional<bool> ticked) {
  m_selectedKeys.clear();
  if (ticked.value_or(false) && m_overview)
    for (const FiscalDocumentItem& document : std::as_const(m_overview->documents))
      m_selectedKeys.insert(document.selectionKey());
  notify();
}
