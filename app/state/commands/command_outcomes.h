#pragma once

#include <QString>

#include "app/api/http_types.h"
#include "app/helpers/result.h"
#include "app/records/returns_check_result.h"
#include "app/state/commands/send_summaries.h"

// The closing texts of the returns check and of the fiscal documents sends, from the backend's
// reply. Pure; a failure means the reply could not be read, which the command reports with its
// own failure title.
namespace command_outcomes {

using send_summaries::Outcome;

// The activity titles the sends share: the ERP or its support database not ready; anything
// unexpected.
const QString& sendPausedTitle();
const QString& sendFailedTitle();
// A documents send or a full load that found nothing to send.
const QString& noDocumentSentTitle();

// Up to four groups of products that failed or were skipped, the largest first, each with its
// reason and a few of its codes; empty when the report names none.
QString formatProductReturnIssueSummary(const ReturnsCheckResult& result);

// Items received, products applied and failures, with the issue groups after them.
Result<Outcome> returnsCheckOutcome(const HttpResponse& response);

// The incremental documents and prices send.
Result<Outcome> documentsSendOutcome(const HttpResponse& response);

// A full load or a period resend: the titles differ for an empty send and a successful one.
Result<Outcome> fiscalDocumentsSendOutcome(const HttpResponse& response,
                                           const QString& noDocumentTitle,
                                           const QString& successTitle);

}  // namespace command_outcomes
