#pragma once

#include <QNetworkReply>

// How a finished reply ended, beyond its status.

// A 2xx status.
bool isSuccessStatus(int status);

// Errors that only restate an HTTP status of 400 or above; the reply itself arrived whole.
bool isStatusError(QNetworkReply::NetworkError error);
