/*
 * Classifies how a reply ended, by its HTTP status and by Qt's network error.
 */
#include "app/api/reply_status.h"

bool isSuccessStatus(int status) {
  return status >= 200 && status <= 299;
}

bool isStatusError(QNetworkReply::NetworkError error) {
  const int code = int(error);
  // `ProtocolInvalidOperationError` is tested alone because its number lies outside both ranges.
  return error == QNetworkReply::NoError ||
         (code >= QNetworkReply::ContentAccessDenied &&
          code <= QNetworkReply::UnknownContentError) ||
         error == QNetworkReply::ProtocolInvalidOperationError ||
         (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}
