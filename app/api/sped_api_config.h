#pragma once

#include <QString>

// The SPED service's base URL: the build's value ("http://127.0.0.1:5045" by default), or the
// desktop's host on port 5045 when that is blank; never a trailing "/". Resolved on first use.
const QString& spedApiBaseUrl();
