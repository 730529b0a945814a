#pragma once

#include <QByteArray>
#include <QString>

#include "app/helpers/result.h"

// What the backend answers when asked to send products, or documents and prices, at once.
// Every key may be missing; a count of another kind than a whole number makes the reply
// unreadable, while a body that is JSON but no object reads as an object without keys.
struct SendNowResult {
  qint64 productsSent = 0;
  qint64 productsSkipped = 0;
  qint64 branchesProcessed = 0;
  QString status;
  QString message;
  QString lastResponse;  // Brivex's raw answers, itself JSON text

  bool failed() const { return status == QStringLiteral("failed"); }

  // Fails with the JSON reader's message for a body that is not JSON, and on a wrongly typed
  // count.
  static Result<SendNowResult> fromBody(const QByteArray& body);
};
