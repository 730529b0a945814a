#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <variant>

#include "app/api/http_types.h"
#include "app/helpers/result.h"

// The monitor's failure texts: what the app core, the settings cards, the monitoring views and
// the fiscal documents screen's actions say of a failed request, the same whatever the operation
// was.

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

// "Resposta inesperada do monitor.": what the pricing list and the LC 224 preview say of a reply
// that is not the JSON they read.
const QString& unexpectedMonitorReplyText();

// The body of a command's reply as JSON, or the text the operator reads instead: the
// trimmed body of a refusal (or the monitor's refusal with its status), the connection text for
// no answer or a body that is not JSON.
std::variant<nlohmann::ordered_json, QString> jsonOrFailureText(
    const Result<HttpResponse>& response);

// The refusal of a send: "A Brivex recusou o envio." for 403, else the generic text, then the
// body as the reason.
QString format0200HttpError(int status, const QString& body);

// That refusal of a reply with status 400 or above as a closing message, cut at 180 characters.
QString refusedSendMessage(const HttpResponse& response);
