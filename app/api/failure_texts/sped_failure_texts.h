#pragma once

#include <QString>

#include "app/helpers/result.h"

// SPED's failure texts: what the SPED screens show of a failed request to the SPED service.

// The failure, trimmed: the message of a failure the screens raised from a reply, the whole text
// of any other (the network layer's, the reader's, the time-out's); "Nao foi possivel consultar
// o motor SPED." when that is blank.
QString spedErrorMessage(const Failure& failure);

// "Resposta invalida do motor SPED.": what the records preview says of a page reply that is not
// a JSON object.
const QString& invalidSpedReplyText();
