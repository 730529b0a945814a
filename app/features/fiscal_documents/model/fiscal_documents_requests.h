#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "app/api/http_types.h"
#include "app/api/url_building.h"
#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/helpers/result.h"

// What the fiscal documents screen sends and how it reads the action replies.

// The choice of a filter that filters nothing, which the request leaves out.
inline constexpr QStringView kAnyChoice = u"all";
// The fiscal entry filter's first choice: the documents not written yet.
inline constexpr QStringView kNotWrittenChoice = u"not_written";
// The file filter's choice of SEFAZ summaries, which the summaries switch cannot hide.
inline constexpr QStringView kSummaryFileChoice = u"summary";
// What a download fetches of a document.
inline constexpr QStringView kXmlDownload = u"xml";
inline constexpr QStringView kDanfeDownload = u"danfe";

// The choices, switches, texts and page of one overview request.
struct FiscalDocumentsQuery {
  QString branch = kAnyChoice.toString();
  QString manifestation = kAnyChoice.toString();
  QString file = kAnyChoice.toString();
  QString kindCode = kAnyChoice.toString();
  QString fiscalEntry = kNotWrittenChoice.toString();
  bool hideParticipantEntryDocuments = true;
  bool hideEventFiles = true;
  bool hideSefazSummaries = true;
  QString accessKey;
  QString issuer;
  QString series;
  QString number;
  qint64 page = 1;
  qint64 pageSize = 50;
};

// Page and size, the choices that are not "all", the three switches, then the texts that are
// not blank, trimmed.
Query overviewQuery(const FiscalDocumentsQuery& query);

// {"eventCode", "sequence": 1, "justification"}: the justification trimmed, only when not blank.
nlohmann::ordered_json manifestBody(const QString& eventCode, const QString& justification);

// {"action", "documents": [{"branchId", "accessKey"}...]} in the documents' order.
nlohmann::ordered_json fiscalEntryBody(const QString& action,
                                       const QList<FiscalDocumentItem>& documents);

// The backend's address of a document's "xml" or "danfe"; ids as path segments.
Result<QUrl> fiscalDocumentDownloadUrl(const QString& base, const FiscalDocumentItem& document,
                                       const QString& kind);

// How a consult or a manifestation ended: done with the backend's message or `doneText`, or
// refused (the reply's "ok" is the literal false) with its first non-blank "message", "xMotivo"
// or "error", else `refusedText`. A refusal by status fails with its message, a body that is no
// JSON with "Resposta invalida do backend.".
struct SefazOutcome {
  bool refused = false;
  QString text;
};
Result<SefazOutcome> readSefazOutcome(const Result<HttpResponse>& response, const QString& doneText,
                                      const QString& refusedText);

// A fiscal-entry action's reply: its "message" (else `doneText`) and "status" (else "success");
// it fails as a consult's does.
struct FiscalEntryOutcome {
  QString message;
  QString status;
};
Result<FiscalEntryOutcome> readFiscalEntryOutcome(const Result<HttpResponse>& response,
                                                  const QString& doneText);

// The overview reply: a refusal fails with its message, a body that is no object with
// "Resposta invalida do backend.".
Result<FiscalDocumentsOverview> readOverview(const Result<HttpResponse>& response);
Result<FiscalDocumentDetails> readDetails(const Result<HttpResponse>& response);
