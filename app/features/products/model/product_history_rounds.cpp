/*
 * Turns a flat list of audit entries into the two shapes a history is shown in: rounds of changes
 * made together, and the first and last value of each field. Both groupings walk the entries once,
 * with a hash from the key to a position in the result list, and sort the result only afterwards.
 * The functions keep no state between calls and leave the caller's list as it was.
 */
#include "app/features/products/model/product_history_rounds.h"

#include <QHash>
#include <algorithm>

#include "app/features/products/model/audit_display.h"

using namespace Qt::StringLiterals;

namespace {

QString roundKey(const AuditLogEntry& entry) {
  // Trimming only decides whether the id is blank. The key is the id as it came, so "r1" and " r1"
  // are two rounds. Entry 42 with a blank id gets the key "log-42".
  if (!entry.roundId.trimmed().isEmpty()) return entry.roundId;
  return u"log-"_s + QString::number(entry.id);
}

}  // namespace

QList<ProductHistoryRound> productHistoryRounds(const QList<AuditLogEntry>& entries) {
  QList<ProductHistoryRound> rounds;
  QHash<QString, qsizetype> placeOfKey;
  for (const AuditLogEntry& entry : entries) {
    const QString key = roundKey(entry);
    auto place = placeOfKey.constFind(key);
    if (place == placeOfKey.cend()) {
      // The hash holds positions and not pointers, because appending to the list may move its
      // elements.
      place = placeOfKey.insert(key, rounds.size());
      rounds.append({key, entry.occurredAt, {}});
    }
    ProductHistoryRound& round = rounds[*place];
    // The entries may come in any order, so the time is raised to the latest one seen instead of
    // being taken from the last entry.
    round.time = std::max(round.time, entry.occurredAt);
    round.entries.append(entry);
  }
  for (ProductHistoryRound& round : rounds)
    std::stable_sort(round.entries.begin(), round.entries.end(),
                     [](const AuditLogEntry& a, const AuditLogEntry& b) {
                       const QString labelA = productFieldLabel(a.fieldName);
                       const QString labelB = productFieldLabel(b.fieldName);
                       // Labels are compared, not field names, so two fields that share a label
                       // are mixed together by id.
                       if (labelA != labelB) return labelA < labelB;
                       return a.id < b.id;
                     });
  std::stable_sort(rounds.begin(), rounds.end(),
                   [](const ProductHistoryRound& a, const ProductHistoryRound& b) {
                     if (a.time != b.time) return a.time > b.time;
                     // Ids compare as text: at equal times "log-9" comes before "log-10", since
                     // "9" is greater than "1".
                     return a.id > b.id;
                   });
  return rounds;
}

QList<ProductHistoryFieldState> productHistoryFieldStates(const QList<AuditLogEntry>& entries) {
  // Sorting a copy by time first is what makes the first entry met for a field its oldest change
  // and the last one its newest.
  QList<AuditLogEntry> inTime = entries;
  std::stable_sort(inTime.begin(), inTime.end(),
                   [](const AuditLogEntry& a, const AuditLogEntry& b) {
                     if (a.occurredAt != b.occurredAt) return a.occurredAt < b.occurredAt;
                     return a.id < b.id;
                   });
  QList<ProductHistoryFieldState> states;
  QHash<QString, qsizetype> placeOfField;
  for (const AuditLogEntry& entry : std::as_const(inTime)) {
    const auto place = placeOfField.constFind(entry.fieldName);
    if (place == placeOfField.cend()) {
      placeOfField.insert(entry.fieldName, states.size());
      states.append({entry.fieldName, entry.oldValue, entry.newValue});
    } else {
      // Only the new value moves on. Changes from A to B and then from B to C leave initial A and
      // current C, and the second entry's old value isn't read.
      states[*place].current = entry.newValue;
    }
  }
  // The positions in placeOfField no longer hold after this sort, so it has to follow the grouping
  // loop. Fields with equal labels stay in the order of their first change.
  std::stable_sort(states.begin(), states.end(),
                   [](const ProductHistoryFieldState& a, const ProductHistoryFieldState& b) {
                     return productFieldLabel(a.field) < productFieldLabel(b.field);
                   });
  return states;
}

QString productHistoryRoundTitle(const ProductHistoryRound& round) {
  if (round.entries.size() == 1) return auditActionLabel(round.entries.first());
  return u"Rodada de correcao"_s;
}
