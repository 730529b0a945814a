#pragma once

#include <QList>
#include <functional>

#include "app/features/events/view/event_list_card.h"
#include "app/records/audit_log_entry.h"

class AuditLogRows;
class AuditRowPainter;
template <class Painter, class Rows>
class EventRowDelegate;

// Every audit entry received, in order, one painted row each (see AuditRowPainter); a thin bar
// while the first load runs, a note when there are none.
class AuditLogCard final : public EventListCard {
  Q_OBJECT
 public:
  // `copy`: what Ctrl+C on the list does with the current row's selectable text.
  explicit AuditLogCard(std::function<void(const QString& text)> copy, QWidget* parent = nullptr);
  ~AuditLogCard() override;
  // Rows are given anew only when `version` moved since the last render.
  void render(const QList<AuditLogEntry>& entries, quint64 version, bool loading);

  const AuditLogRows& rows() const { return *m_rows; }

 private:
  AuditLogRows* m_rows;
  EventRowDelegate<AuditRowPainter, AuditLogRows>* m_delegate;
};
