/*
 * Fetches two lists from the monitor backend and puts them in place of the ones the state holds.
 * Each load builds a request, waits for the send, checks that the state still exists, and turns
 * the reply's objects into records before publishing them through an update. They differ on
 * trouble: the CFOP load keeps its old list whenever none could be read, while the certificates
 * load can also empty its own.
 */
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/helpers/json_read.h"
#include "app/state/integration_monitor_state.h"

// The lists the settings screens show: pending CFOP rules and the branches' certificates.

namespace {

// Gives one record per entry, in the reply's order. Record needs a static fromJson that accepts
// the entry's object.
template <class Record>
QList<Record> recordsOf(const std::vector<ListEntry>& entries) {
  QList<Record> records;
  records.reserve(qsizetype(entries.size()));
  for (const ListEntry& entry : entries) records.append(Record::fromJson(entry.object));
  return records;
}

}  // namespace

QCoro::Task<> IntegrationMonitorState::loadCfopPendingRules() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  update(StateGroup::CfopRules, [this] { m_loadingCfopPendingRules = true; });
  std::optional<std::vector<ListEntry>> entries;
  // A request that cannot be built skips the wait but still reaches the last update, which lowers
  // the loading flag.
  if (auto request = monitorRequest(m_context.urls, monitor_api::kPendingCfopRules)) {
    const auto response = co_await m_context.http.send(std::move(request).value());
    if (response) entries = readObjectList(*response);
  }
  if (!guard) co_return;
  update(StateGroup::CfopRules, [&] {
    if (entries) m_cfopPendingRules = recordsOf<CfopPendingRule>(*entries);
    m_loadingCfopPendingRules = false;
  });
}

QCoro::Task<> IntegrationMonitorState::loadFiscalDocumentCertificates() {
  const auto guard = lifeGuard();
  auto request = monitorRequest(m_context.urls, monitor_api::kCertificates);
  if (!request) co_return;
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard) co_return;
  std::optional<std::vector<ListEntry>> entries;
  // With no response at all, entries stays unset and the update below empties the list; a status
  // of 400 or more returns first and keeps it.
  if (response) {
    if (response->status >= 400) co_return;
    entries = readObjectList(*response);
    // JSON of another shape keeps the list; a body that is not JSON empties it.
    if (!entries && json_read::decode(response->body).ok()) co_return;
  }
  update(StateGroup::Certificates, [&] {
    m_certificateStatuses = entries ? recordsOf<FiscalDocumentCertificateStatus>(*entries)
                                    : QList<FiscalDocumentCertificateStatus>();
  });
}
