/*
 * Decodes the reply to a send request and builds the result only once both counts have been read,
 * so a caller gets either a full result or the first failure.
 */
#include "app/records/fiscal_documents_send_result.h"

#include "app/helpers/json_read.h"

Result<FiscalDocumentsSendResult> FiscalDocumentsSendResult::fromBody(const QByteArray& body) {
  const auto decoded = json_read::decode(body);
  if (!decoded) return decoded.failure();
  const auto& reply = *decoded;
  const auto sent = json_read::intOrAbsent(reply, "documentsSent");
  if (!sent) return sent.failure();
  const auto branches = json_read::intOrAbsent(reply, "branchesProcessed");
  if (!branches) return branches.failure();
  return FiscalDocumentsSendResult{
      *sent, *branches, json_read::asText(json_read::member(reply, "message")).value_or(QString())};
}
