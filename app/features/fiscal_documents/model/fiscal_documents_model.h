#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"
#include "app/helpers/text_model.h"

struct AppContext;

// The screen's own dialogs, which the view opens: the details until closed, and the monitored
// branches with those being consulted, answering the branch whose consult the operator pressed
// (none: closed without one).
struct FiscalDocumentsDialogs {
  std::function<QCoro::Task<>(FiscalDocumentDetails details)> showDetails;
  std::function<QCoro::Task<std::optional<FiscalDocumentsBranch>>(
      QList<FiscalDocumentsBranch> branches, QSet<QString> consultingBranchIds)>
      showBranches;
};

enum class SelectAllState { None, Some, All };

inline constexpr QStringView kSendToFiscalEntry = u"send_to_fiscal_entry";
inline constexpr QStringView kLaunchInTrelmo = u"launch_in_trelmo";

// The fiscal documents screen for one visit: the filters, the page, the selection, the busy
// markers and the last overview loaded. Loads overlap freely; only the reply to the latest one
// started is applied (an older one is dropped as superseded) and loading stays on until every
// running load has ended. A branch being consulted and a row sending its event are each marked
// until their own reply, and refuse a second one meanwhile; other branches and rows go at once.
class FiscalDocumentsModel final : public ScreenModel {
  Q_OBJECT
 public:
  FiscalDocumentsModel(AppContext& context, FiscalDocumentsDialogs dialogs,
                       QObject* parent = nullptr);

  // The first load of the visit, silent.
  void start();

  const std::optional<FiscalDocumentsOverview>& overview() const { return m_overview; }
  // The overview, or the placeholder while none has loaded.
  FiscalDocumentsOverview shownOverview() const;
  // Moved each time the overview is replaced, so a view rebuilds its rows only then.
  quint64 overviewVersion() const { return m_overviewVersion; }
  const QString& message() const { return m_message; }
  bool loading() const { return m_runningLoads > 0; }
  bool consultingAll() const { return m_consultingAll; }
  const QSet<QString>& consultingBranchIds() const { return m_consultingBranchIds; }
  // The selection keys of the rows whose manifestation runs.
  const QSet<QString>& manifestingKeys() const { return m_manifestingKeys; }
  const std::optional<QString>& detailsKey() const { return m_detailsKey; }
  const std::optional<QString>& runningAction() const { return m_runningAction; }
  const FiscalDocumentsQuery& filters() const { return m_query; }
  // The filters in force with the four texts as typed now: what the next load sends.
  FiscalDocumentsQuery filtersAsTyped() const;
  bool filtersExpanded() const { return m_filtersExpanded; }
  const QSet<QString>& selectedKeys() const { return m_selectedKeys; }
  SelectAllState selectAllState() const;
  TextModel& accessKeyText() { return m_accessKey; }
  TextModel& issuerText() { return m_issuer; }
  TextModel& seriesText() { return m_series; }
  TextModel& numberText() { return m_number; }

  QCoro::Task<> loadOverview(bool showAlert = false);

  // Each choice or switch resets the page to 1 and reloads; "all" (or "not_written") for none.
  void setBranchFilter(std::optional<QString> value);
  void setManifestationFilter(std::optional<QString> value);
  void setFileFilter(std::optional<QString> value);
  void setDocumentKindFilter(std::optional<QString> value);
  void setFiscalEntryFilter(std::optional<QString> value);
  void setHideParticipantEntryDocuments(bool value);
  void setHideEventFiles(bool value);
  void setHideSefazSummaries(bool value);
  void toggleFiltersExpanded();
  QCoro::Task<> applyFilters();
  QCoro::Task<> clearFilters();
  void goToDocumentsPage(qint64 page);
  void changeDocumentsPageSize(qint64 size);

  void toggleSelected(const QString& key, std::optional<bool> ticked);
  void selectAll(std::optional<bool> ticked);

  // The operator's actions.
  QCoro::Task<> consultBranch(FiscalDocumentsBranch branch);
  QCoro::Task<> consultReadyBranches();
  QCoro::Task<> manifestDocument(FiscalDocumentItem document, QString eventCode);
  QCoro::Task<> runFiscalEntryAction(QString action);
  QCoro::Task<> downloadSelectedDocuments(QString kind);
  QCoro::Task<> downloadDocument(FiscalDocumentItem document, QString kind);
  QCoro::Task<> viewDocumentDetails(FiscalDocumentItem document);
  QCoro::Task<> copy(QString text);
  QCoro::Task<> showMonitoredBranches();

 private:
  // A load; with `mayCorrectPage`, a page left empty past the end reloads the last page once.
  QCoro::Task<> load(bool showAlert, bool mayCorrectPage);
  // Sets the page to 1, then reloads; `change` runs first in the same update.
  void changeFilter(const std::function<void()>& change);
  // The toast of a consult or a manifestation and, unless it failed, the silent reload.
  QCoro::Task<> reportSefazOutcome(Result<SefazOutcome> outcome);
  QCoro::Task<bool> confirmManifestation(FiscalDocumentItem document, QString eventCode);
  QCoro::Task<std::optional<QString>> askJustification(QString eventCode);
  QList<FiscalDocumentItem> selectedWithXml() const;
  QCoro::Task<bool> launch(FiscalDocumentItem document, QString kind);

  AppContext& m_context;
  FiscalDocumentsDialogs m_dialogs;
  std::optional<FiscalDocumentsOverview> m_overview;
  quint64 m_overviewVersion = 0;
  QString m_message;
  // Loads started and not ended, and the number of the latest, whose reply alone is applied.
  int m_runningLoads = 0;
  quint64 m_latestLoad = 0;
  bool m_consultingAll = false;
  QSet<QString> m_consultingBranchIds;
  QSet<QString> m_manifestingKeys;
  std::optional<QString> m_detailsKey;
  std::optional<QString> m_runningAction;
  FiscalDocumentsQuery m_query;
  bool m_filtersExpanded = false;
  QSet<QString> m_selectedKeys;
  TextModel m_accessKey;
  TextModel m_issuer;
  TextModel m_series;
  TextModel m_number;
};
