#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "app/features/common/screen_model.h"
#include "app/records/audit_log_entry.h"
#include "app/records/monitor_events.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;

// The events screen for one visit: the communications and audit entries shown, for every branch
// or one, and its three actions (reload, Brivex returns check, clearing the communications).
// Each action has its own flag, so each button waits only for its own work. Loads are neither
// cancelled nor queued; a list shows the reply to its latest request only, so a slower reply
// for a branch no longer chosen never replaces the chosen branch's list.
class EventsModel final : public ScreenModel {
  Q_OBJECT
 public:
  EventsModel(AppContext& context, const BranchDirectory& branches,
              StartBrivexActivity startBrivexActivity, FinishBrivexActivity finishBrivexActivity,
              QObject* parent = nullptr);

  // The first load of the visit.
  void start();

  const BranchDirectory& branches() const { return m_branches; }
  // "all" or a branch id; kept even when the branch leaves the list.
  const QString& selectedBranchId() const { return m_selectedBranchId; }
  const QList<CommunicationEvent>& communications() const { return m_communications; }
  const QList<AuditLogEntry>& auditEntries() const { return m_auditEntries; }
  // Moved each time a list is replaced, so a view rebuilds its rows only then.
  quint64 communicationsVersion() const { return m_communicationsVersion; }
  quint64 auditVersion() const { return m_auditVersion; }
  bool loading() const { return m_loading; }
  bool checkingReturns() const { return m_checkingReturns; }
  bool clearing() const { return m_clearing; }

  // Both lists at once; one error toast when either could not be read, after both ended.
  QCoro::Task<> loadEventsData();
  void selectBranch(QString branchId);
  // Clears at once, without asking: the backend keeps nothing worth a confirmation.
  QCoro::Task<> clearCommunications();
  // The outcome goes to the top-bar activity only, never to a toast.
  QCoro::Task<> checkBrivexReturns();
  // A row's detail copied from the keyboard to the clipboard, said in a toast; a blank one is
  // not copied.
  QCoro::Task<> copy(QString text);

 private:
  // Each gives false when its reply could not be read (the error toast's cause); a refusal or
  // a body that is no list keeps the list quietly.
  QCoro::Task<bool> loadCommunications();
  QCoro::Task<bool> loadAuditLogs();
  void showCommunicationError();

  AppContext& m_context;
  const BranchDirectory& m_branches;
  StartBrivexActivity m_startBrivexActivity;
  FinishBrivexActivity m_finishBrivexActivity;
  QString m_selectedBranchId;
  QList<CommunicationEvent> m_communications;
  QList<AuditLogEntry> m_auditEntries;
  quint64 m_communicationsVersion = 0;
  quint64 m_auditVersion = 0;
  // Count the requests of each list and the loads: a reply to any but the latest request is
  // dropped, and only the latest load clears the loading flag.
  quint64 m_communicationsRequest = 0;
  quint64 m_auditRequest = 0;
  quint64 m_loadRequest = 0;
  bool m_loading = false;
  bool m_checkingReturns = false;
  bool m_clearing = false;
};
