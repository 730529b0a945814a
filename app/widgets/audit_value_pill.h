#pragma once

#include <QMargins>
#include <QString>

#include "app/records/audit_log_entry.h"
#include "app/widgets/themed_widgets.h"

// A value of a recorded change, "Antes: 18" or "Depois: -" (auditValueText): a small pill on the
// input fill with its text in bold.
class AuditValuePill final : public TintedBox {
  Q_OBJECT
 public:
  AuditValuePill(const QString& label, const QString& value, QWidget* parent = nullptr);
  void setValue(const QString& label, const QString& value);
  QString text() const;
  // As wide as its text on one line; narrower, it wraps.
  QSize sizeHint() const override;

 private:
  ThemedLabel* m_text;
};

// Two values with an arrow between them, wrapping when the room is short.
QWidget* auditValuePair(AuditValuePill* before, AuditValuePill* after, QMargins margins = {});
