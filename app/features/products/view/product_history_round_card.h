#pragma once

#include <QString>
#include <QStringList>

#include "app/features/products/model/product_history_rounds.h"
#include "app/records/audit_log_entry.h"
#include "app/widgets/themed_widgets.h"

class AuditValuePill;

// A tax entry as a card: the subject, the classification before and now with their
// descriptions, and whether the backend made a new one for the link or found an equal one.
class TaxChangeSummary final : public TintedBox {
  Q_OBJECT
 public:
  explicit TaxChangeSummary(const AuditLogEntry& entry, QWidget* parent = nullptr);

  QString titleText() const;
  QStringList pillTexts() const;
  QString noteText() const;

 private:
  ThemedLabel* m_title;
  AuditValuePill *m_before, *m_after;
  ThemedLabel* m_note;
};

// One correction round: its title and its time (local), then each change, on one line each in
// compact mode, else with the field's label over its values, with the return's details below.
class ProductHistoryRoundCard final : public TintedBox {
  Q_OBJECT
 public:
  ProductHistoryRoundCard(const ProductHistoryRound& round, bool compact,
                          QWidget* parent = nullptr);

  QString titleText() const;
  QString timeText() const;
  // The details shown under each change that has them, in the round's order.
  QStringList detailTexts() const;

 private:
  ThemedLabel *m_title, *m_time;
  QStringList m_details;
};
