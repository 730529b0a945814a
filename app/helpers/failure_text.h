#pragma once

#include <QString>

#include "app/api/http_types.h"
#include "app/helpers/result.h"

// Texts for the operator from failed requests, the same whatever the operation was.

// A time-out names the ERP's connection file, a transport failure the local monitor with the
// network layer's detail, anything else the failure's own text.
QString formatConnectionError(const Failure& failure);

// The body trimmed, or "HTTP " and the status when it is empty.
QString responseMessage(const HttpResponse& response);

// The body trimmed, or the monitor's refusal with the status when it is empty.
QString httpBodyMessage(const HttpResponse& response);

// "Opa! A comunicação não funcionou.": what a long command or the events screen says of an
// exchange that failed unexpectedly.
const QString& communicationFailedText();
