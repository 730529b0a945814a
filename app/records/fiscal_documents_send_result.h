#pragma once

#include <QByteArray>
#include <QString>

#include "app/helpers/result.h"

// What the backend answers when asked to send the fiscal documents (the full load or a period)
// to Brivex. Every key may be missing; a count of another kind than a whole number makes the
// reply unreadable, while a body that is JSON but no object reads as an object without keys.
struct FiscalDocumentsSendResult {
  qint64 documentsSent = 0;
  qint64 branchesProcessed = 0;
  QString message;  // the backend's own summary, empty when absent

  // Fails with the JSON reader's message for a body that is not JSON, and on a wrongly typed
  // count.
  static Result<FiscalDocumentsSendResult> fromBody(const QByteArray& body);
};
