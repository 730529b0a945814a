#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_state.hpp"
#include "engine/json_record.hpp"
#include "fiscal_crypto/certificate/secret.hpp"
#include "fiscal_http/http_transport.hpp"

namespace engine {

// One company as the SEFAZ endpoints read it from the backend's list. Its certificate and
// passphrase are wiped when the row is dropped, also for the rows a request did not use.
struct EngineRow {
  std::int32_t company_id = 0;
  std::string cnpj;
  std::string sefaz_environment;
  fiscal::SecretText pfx_base64;
  fiscal::SecretText passphrase;
  std::optional<std::string> uf;
  std::optional<std::string> ult_nsu;
  std::optional<std::string> cte_ult_nsu;
};

// One company as the Auto NFe cycle reads it from the same list.
struct AutoMonitorCompany {
  std::int32_t company_id = 0;
  std::string branch_id;
  std::string branch_name;
};

// Why the company list could not be had.
struct BackendFetchError {
  enum class Kind { Send, Body, Status, Json };
  Kind kind;
  std::string message;       // the client's or the decoder's text
  std::uint16_t status = 0;  // Status only
  std::string body;          // Status only: the whole body text
};

// FISCAL_DOCUMENTS_ENGINE_COMPANIES_PATH as set (even empty), read at each call.
std::string engine_companies_path(const Environment& env);

// Every field of the rows; the distribution endpoint reads them so.
fiscal::Result<std::vector<EngineRow>, BodyFault> decode_engine_rows(std::string_view body);
// The rows without cteUltNsu, which is then ignored like any unnamed key, whatever it holds.
fiscal::Result<std::vector<EngineRow>, BodyFault> decode_manifestacao_engine_rows(
    std::string_view body);
fiscal::Result<std::vector<AutoMonitorCompany>, BodyFault> decode_auto_monitor_companies(
    std::string_view body);

// GETs the company list with the internal key and decodes it with `decode`.
template <class Row>
using RowListDecoder = fiscal::Result<std::vector<Row>, BodyFault> (*)(std::string_view);

boost::asio::awaitable<fiscal::Result<std::vector<EngineRow>, BackendFetchError>>
fetch_engine_companies(const AppState& state, std::string key,
                       RowListDecoder<EngineRow> decode = decode_engine_rows);
boost::asio::awaitable<fiscal::Result<std::vector<AutoMonitorCompany>, BackendFetchError>>
fetch_auto_monitor_companies(const AppState& state, std::string key);

// The first row with that id.
std::optional<EngineRow> find_engine_row(std::vector<EngineRow> rows, std::int32_t company_id);

// The row's state as two upper-case letters; "SP" when it has fewer than two ASCII letters.
std::string normalize_uf(const std::optional<std::string>& uf);

}  // namespace engine
