#pragma once

#include <QString>

#include "app/api/http_types.h"
#include "app/helpers/result.h"

// The fiscal screens' failure texts: the reply they cannot read, and the one sentence a failed
// fiscal entry request shows, out of whatever failed: "Nao foi possivel concluir a operacao.", an
// empty line, and "Motivo: " with the detail. Pure.

// "Resposta invalida do backend.": what the fiscal documents and fiscal entry screens say of a
// monitor-backend reply that is not the JSON they read.
const QString& invalidBackendReplyText();

// A failure raised while a request was under way (a time-out is known by its kind).
QString formatFiscalEntryClientError(const Failure& failure);

// A reply of status 400 or above: the detail comes from its body.
QString formatFiscalEntryHttpError(const HttpResponse& response);

// The detail of a body or a failure's text (plain, a JSON string, an object with a message
// or a map of errors, a raw database dump); never empty.
QString extractFiscalEntryErrorDetail(const QString& text);

// The detail of a failure that is no time-out: the message of one the app raised (its kind is
// never shown), the whole text of any other, or an already composed text whole.
QString failureDetail(const Failure& failure);

// One compact line out of a text that is no usable JSON error, at most 280 characters.
QString compactRawFiscalEntryError(const QString& text);
