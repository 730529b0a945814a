/*
 * Fetches company lists from the backend and decodes them into typed rows. Both public fetches run
 * through fetch_rows, which sends the GET with its key, sorts failures into kinds and hands a
 * successful body to the decoder it was given. The decoders differ in the field table they read
 * with. Callers can then pick one row with find_engine_row and reduce its uf to two letters with
 * normalize_uf.
 */
#include "engine/company_records.hpp"

#include <array>

#include "engine/backend_client.hpp"
#include "fiscal_core/text.hpp"

namespace engine {
namespace {

using fiscal::http::HttpFailure;

constexpr std::string_view kDefaultCompaniesPath =
    "/api/fiscal-documents/internal/engine-companies";

// Each entry takes its JSON type from the member it fills, so changing a member's type in
// EngineRow also changes what the backend must send. Optional string members may be absent or
// null; the others are required.
constexpr std::array kEngineRowFields{
    json_field<&EngineRow::company_id>("companyId"),
    json_field<&EngineRow::cnpj>("cnpj"),
    json_field<&EngineRow::sefaz_environment>("sefazEnvironment"),
    json_field<&EngineRow::pfx_base64>("pfxBase64"),
    json_field<&EngineRow::passphrase>("passphrase"),
    json_field<&EngineRow::uf>("uf"),
    json_field<&EngineRow::ult_nsu>("ultNsu"),
    json_field<&EngineRow::cte_ult_nsu>("cteUltNsu"),
};
constexpr JsonRecordLayout<EngineRow> kEngineRowLayout{"EngineRow", kEngineRowFields};
// Without this entry an absent or wrongly typed cteUltNsu cannot fail the list. The name must
// match one in the table: the array is constexpr, so a mismatch reaches the throw and stops the
// build.
constexpr auto kManifestacaoEngineRowFields = json_fields_without(kEngineRowFields, "cteUltNsu");
constexpr JsonRecordLayout<EngineRow> kManifestacaoEngineRowLayout{"EngineRow",
                                                                   kManifestacaoEngineRowFields};

constexpr std::array kAutoMonitorFields{
    json_field<&AutoMonitorCompany::company_id>("companyId"),
    json_field<&AutoMonitorCompany::branch_id>("branchId"),
    json_field<&AutoMonitorCompany::branch_name>("branchName"),
};
constexpr JsonRecordLayout<AutoMonitorCompany> kAutoMonitorLayout{"AutoMonitorCompany",
                                                                  kAutoMonitorFields};

// state is held by reference across the wait, so it must outlive the coroutine; key is taken by
// value and lives in its frame.
template <class Row>
boost::asio::awaitable<fiscal::Result<std::vector<Row>, BackendFetchError>> fetch_rows(
    const AppState& state, std::string key, RowListDecoder<Row> decode) {
  fiscal::http::HttpRequest request;
  request.method = "GET";
  request.url = join_api_url(*state.api_base_url, engine_companies_path(*state.environment));
  request.headers.push_back("X-Fiscal-Internal-Key: " + key);
  auto answer = co_await state.backend_client->send(std::move(request));
  if (!answer) {
    // Requests that send refuses for control bytes count as Send too; every other stage becomes
    // Body. The status is given as 0 even if the failure carries one.
    const auto kind = answer.error().stage == HttpFailure::Stage::Send
                          ? BackendFetchError::Kind::Send
                          : BackendFetchError::Kind::Body;
    co_return fiscal::err(BackendFetchError{kind, std::move(answer.error().description), 0, {}});
  }
  // The list carries every company's certificate: its raw text is wiped once it is read.
  fiscal::SecretText raw(std::move(answer->body));
  fiscal::SecretText text(fiscal::decode_utf8_lossy(raw.view()));
  // A 204 passes this check, so its empty body goes on to the decoder. Outside 200 to 299 the
  // decoder is not run and the text is kept for the caller.
  if (answer->status < 200 || answer->status > 299) {
    co_return fiscal::err(BackendFetchError{BackendFetchError::Kind::Status,
                                            {},
                                            static_cast<std::uint16_t>(answer->status),
                                            std::string(text.view())});
  }
  // Syntax and Shape faults both become Json; only the description still tells them apart.
  auto rows = decode(text.view());
  if (!rows)
    co_return fiscal::err(BackendFetchError{
        BackendFetchError::Kind::Json, std::move(rows.error().description), 0, {}});
  co_return std::move(*rows);
}

}  // namespace

std::string engine_companies_path(const Environment& env) {
  return env.get("FISCAL_DOCUMENTS_ENGINE_COMPANIES_PATH")
      .value_or(std::string(kDefaultCompaniesPath));
}

fiscal::Result<std::vector<EngineRow>, BodyFault> decode_engine_rows(std::string_view body) {
  return decode_json_record_list(body, kEngineRowLayout);
}

fiscal::Result<std::vector<EngineRow>, BodyFault> decode_manifestacao_engine_rows(
    std::string_view body) {
  return decode_json_record_list(body, kManifestacaoEngineRowLayout);
}

fiscal::Result<std::vector<AutoMonitorCompany>, BodyFault> decode_auto_monitor_companies(
    std::string_view body) {
  return decode_json_record_list(body, kAutoMonitorLayout);
}

// The caller's decoder decides whether cteUltNsu is read.
boost::asio::awaitable<fiscal::Result<std::vector<EngineRow>, BackendFetchError>>
fetch_engine_companies(const AppState& state, std::string key, RowListDecoder<EngineRow> decode) {
  return fetch_rows<EngineRow>(state, std::move(key), decode);
}

boost::asio::awaitable<fiscal::Result<std::vector<AutoMonitorCompany>, BackendFetchError>>
fetch_auto_monitor_companies(const AppState& state, std::string key) {
  return fetch_rows<AutoMonitorCompany>(state, std::move(key), decode_auto_monitor_companies);
}

// Takes the list by value so that the match can be moved out; the other rows go with the
// parameter. The first match wins if an id occurs twice.
std::optional<EngineRow> find_engine_row(std::vector<EngineRow> rows, std::int32_t company_id) {
  for (auto& row : rows)
    if (row.company_id == company_id) return std::move(row);
  return std::nullopt;
}

// "mg-31" gives "MG", while a missing value or "7x", with one letter left, gives "SP". The result
// is not checked against a list of codes: "xyz" gives "XY".
std::string normalize_uf(const std::optional<std::string>& uf) {
  if (!uf) return "SP";
  const std::string letters = fiscal::keep_ascii_letters(fiscal::trim_white_space(*uf));
  if (letters.size() < 2) return "SP";
  std::string code = letters.substr(0, 2);
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

}  // namespace engine
