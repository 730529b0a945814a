#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "app/records/audit_log_entry.h"

// The changes the backend made together: one correction round.
struct ProductHistoryRound {
  QString id;
  QDateTime time;  // the latest change of the round
  QList<AuditLogEntry> entries;
};

// How a field was before its first recorded change and how it is after its last.
struct ProductHistoryFieldState {
  QString field;
  QString initial;
  QString current;

  bool operator==(const ProductHistoryFieldState&) const = default;
};

// Entries grouped by round id (an entry without one is a round of its own, "log-" + id), each
// round's entries by field label then id, the rounds newest first, equal times by id descending.
QList<ProductHistoryRound> productHistoryRounds(const QList<AuditLogEntry>& entries);

// One state per field name, by field label: the first old value and the last new value in time
// order (equal times by id).
QList<ProductHistoryFieldState> productHistoryFieldStates(const QList<AuditLogEntry>& entries);

// A round of one entry is named by its action; a longer one is a correction round.
QString productHistoryRoundTitle(const ProductHistoryRound& round);
