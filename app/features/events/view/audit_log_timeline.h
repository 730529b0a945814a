#pragma once

#include <QList>

#include "app/features/events/view/event_list_card.h"
#include "app/models/audit_log_entry.h"
#include "app/widgets/themed_widgets.h"

class AuditValuePill;
class ClampedText;

// One recorded change: what was done and when (local time), the branch and the product, the
// value before and after, and the reworded details when there are any.
class AuditLogTimelineRow final : public TintedBox {
  Q_OBJECT
 public:
  explicit AuditLogTimelineRow(const AuditLogEntry& entry, QWidget* parent = nullptr);
  const AuditLogEntry& entry() const { return m_entry; }
  QString titleText() const;
  QString timeText() const;
  QString branchText() const;
  QString productText() const;
  QString codesText() const;
  QStringList pillTexts() const;
  // None when the entry has no details.
  std::optional<QString> detailsText() const;

 private:
  AuditLogEntry m_entry;
  ThemedLabel* m_title;
  ThemedLabel* m_time;
  ThemedLabel* m_branch;
  ClampedText* m_product;
  ThemedLabel* m_codes;
  AuditValuePill* m_before;
  AuditValuePill* m_after;
  ThemedLabel* m_details = nullptr;
};

// Every audit entry received, in order; a thin bar while the first load runs, a note when
// there are none.
class AuditLogCard final : public EventListCard {
  Q_OBJECT
 public:
  explicit AuditLogCard(QWidget* parent = nullptr);
  // Rows are rebuilt only when `version` moved since the last render.
  void render(const QList<AuditLogEntry>& entries, quint64 version, bool loading);

  QList<AuditLogTimelineRow*> rows() const;
};
