#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/events/view/audit_log_toolbar.h"
#include "app/records/audit_log_entry.h"
#include "app/records/branch_config.h"
#include "app/records/monitor_events.h"

class AuditLogCard;
class CommunicationOverview;
class CommunicationTimeline;
class QScrollArea;

// What the events page shows, read from the screen's model on each render.
struct EventsPageInput {
  QList<BranchConfig> branches;
  QString selectedBranchId;
  QList<CommunicationEvent> communications;
  quint64 communicationsVersion = 0;
  QList<AuditLogEntry> auditEntries;
  quint64 auditVersion = 0;
  bool loading = false;
  bool checkingReturns = false;
  bool clearing = false;
  QDateTime now;  // counts the relative times
};

// What the events page's controls do: its toolbar's, and copying a row's detail (Ctrl+C on a
// list).
struct EventsPageActions {
  AuditLogToolbarActions toolbar;
  std::function<void(const QString& text)> copy;
};

// The events screen's content, top to bottom in a scrolling sheet: the monitor's checks with the
// toolbar, the communication map and timeline, then the products' change history.
class EventsPage final : public QWidget {
  Q_OBJECT
 public:
  explicit EventsPage(EventsPageActions actions, QWidget* parent = nullptr);
  void render(const EventsPageInput& input);

  QScrollArea* scrollArea() const { return m_scroll; }
  AuditLogToolbar* toolbar() const { return m_toolbar; }
  CommunicationOverview* overview() const { return m_overview; }
  CommunicationTimeline* timeline() const { return m_timeline; }
  AuditLogCard* auditCard() const { return m_audit; }

 private:
  QScrollArea* m_scroll;
  AuditLogToolbar* m_toolbar;
  CommunicationOverview* m_overview;
  CommunicationTimeline* m_timeline;
  AuditLogCard* m_audit;
};
