#pragma once

#include <QString>

#include "app/models/branch_config.h"

// How the replies of the long send commands become the activity's closing texts. Pure: the same
// reply gives the same text.
namespace send_summaries {

// The closing title and message of a long command's activity.
struct Outcome {
  QString title;
  QString message;
};

// The message every unexpected failure of a long command shows.
const QString& communicationFailedText();

// A branch that takes part in Brivex sends: monitored and with a key.
bool hasActiveBrivexToken(const BranchConfig& branch);

// The refusal of a send: "A Brivex recusou o envio." for 403, else the generic text, then the
// body as the reason.
QString format0200HttpError(int status, const QString& body);

}  // namespace send_summaries
