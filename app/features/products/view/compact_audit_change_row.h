#pragma once

#include <QWidget>

#include "app/records/audit_log_entry.h"

class ClampedText;

// One recorded change on a single line, for the history's compact cards: the field's label in
// bold, then "old  ->  new", each cut with an ellipsis; the whole change in the tooltip.
class CompactAuditChangeRow final : public QWidget {
  Q_OBJECT
 public:
  explicit CompactAuditChangeRow(const AuditLogEntry& entry, QWidget* parent = nullptr);

  QString labelText() const;
  QString changeText() const;

 private:
  ClampedText* m_label;
  ClampedText* m_change;
};
