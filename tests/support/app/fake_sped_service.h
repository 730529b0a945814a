#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/app/fake_http_service.h"

// The SPED service stand-in. Unscripted routes answer from a small store a test may replace
// piece by piece: the company roots; per module its blocks with their critiques, each block's
// records served in pages, the latest consolidation (none: an empty body) and the TXT file's
// bytes; the field overrides the edits leave (a rollback of an unknown one answers 404); and
// "/health" with the status and body the test sets (200 {"status":"ok"} at first).
class FakeSpedService final : public FakeHttpService {
 public:
  using Json = nlohmann::ordered_json;

  FakeSpedService();
  ~FakeSpedService() override;

  void setHealth(int status, QByteArray body);
  void setCompanyRoots(Json roots);
  // Blocks as the service lists them; a block's "records" go to the record pages, and its
  // "recordCount" is their number unless the block gives one.
  void setBlocks(const QString& module, Json blocks);
  // `none` answers an empty body.
  void setLatestConsolidation(const QString& module, std::optional<Json> consolidation);
  void setTxt(const QString& module, QByteArray bytes);
  // The value an edit left on a field, none when there is no override.
  std::optional<QString> overrideOf(const QString& module, const QString& block,
                                    const QString& recordIdentity, const QString& field) const;

  // "C100" records with a document key each, the n-th with NUM_DOC n, VL_DOC and a REG that is
  // not editable.
  static Json sampleRecords(int count, const QString& code = QStringLiteral("C100"));

 protected:
  Reply defaultReply(const Request& request) override;

 private:
  struct Module {
    Json blocks = Json::array();
    std::map<QString, Json> records;  // by block code
    std::optional<Json> latest;
    QByteArray txt;
  };
  Reply moduleReply(const Request& request, const QList<QByteArray>& segments);
  Reply recordPage(const Request& request, Module& module, const QString& block,
                   const QString& moduleKey);
  Reply fieldChange(const Request& request, const QString& moduleKey, bool rollback);
  Json dailyConsolidation(const Module& module) const;

  int m_healthStatus = 200;
  QByteArray m_healthBody = R"({"status":"ok"})";
  Json m_roots;
  std::map<QString, Module> m_modules;
  std::map<QString, QString> m_overrides;  // module|block|identity|field -> value
};
