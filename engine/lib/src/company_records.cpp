/*
 * Fetches the company list from the backend and turns its JSON into typed rows. The two public
 * fetch functions share one coroutine, fetch_rows, which sends the request, sorts failures into
 * send, body, status and JSON errors, and passes the text of a good answer to the decoder its
 * caller chose. The decoders read records through field tables and then pick values by position,
 * so a table and the code that reads it must change together. The lookup and state-code helpers
 * work on rows already fetched.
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

// The position of an entry here is its index in engine_rows: companyId is f[0] and cteUltNsu is
// f[7]. Moving or inserting an entry without changing those indices would put values in the wrong
// members.
constexpr std::array kEngineRowFields{
    JsonFieldSpec{"companyId", JsonFieldType::Int32},
    JsonFieldSpec{"cnpj", JsonFieldType::String},
    JsonFieldSpec{"sefazEnvironment", JsonFieldType::String},
    JsonFieldSpec{"pfxBase64", JsonFieldType::String},
    JsonFieldSpec{"passphrase", JsonFieldType::String},
    JsonFieldSpec{"uf", JsonFieldType::OptionalString},
    JsonFieldSpec{"ultNsu", JsonFieldType::OptionalString},
    JsonFieldSpec{"cteUltNsu", JsonFieldType::OptionalString},
};
constexpr JsonRecordSpec kEngineRowSpec{"EngineRow", kEngineRowFields, false};
// Takes the same table without its last entry, 7 of the 8 fields, so cteUltNsu has to stay last
// for this spec to leave out the right one.
constexpr JsonRecordSpec kManifestacaoEngineRowSpec{
    "EngineRow", std::span(kEngineRowFields).first(kEngineRowFields.size() - 1), false};

constexpr std::array kAutoMonitorFields{
    JsonFieldSpec{"companyId", JsonFieldType::Int32},
    JsonFieldSpec{"branchId", JsonFieldType::String},
    JsonFieldSpec{"branchName", JsonFieldType::String},
};
constexpr JsonRecordSpec kAutoMonitorSpec{"AutoMonitorCompany", kAutoMonitorFields, false};

fiscal::Result<std::vector<EngineRow>, BodyFault> engine_rows(std::string_view body,
                                                              const JsonRecordSpec& spec) {
  auto records = decode_json_record_list(body, spec);
  if (!records) return fiscal::err(std::move(records).error());
  std::vector<EngineRow> rows;
  rows.reserve(records->size());
  for (auto& f : *records) {
    // The text of fields 1 to 4 is dereferenced because their specs declare plain strings, while
    // uf and ultNsu stay optional and are moved whole. The certificate and passphrase go straight
    // into SecretText. The last member starts empty and is filled below when the spec has it.
    EngineRow row{static_cast<std::int32_t>(f[0].number),
                  std::move(*f[1].text),
                  std::move(*f[2].text),
                  fiscal::SecretText(std::move(*f[3].text)),
                  fiscal::SecretText(std::move(*f[4].text)),
                  std::move(f[5].text),
                  std::move(f[6].text),
                  {}};
    // Records decoded with the manifestacao spec have seven fields, so f[7] exists only under the
    // full spec; without this test the index would run past the end.
    if (f.size() > 7) row.cte_ult_nsu = std::move(f[7].text);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The key is taken by value because a coroutine can outlive its caller's temporaries, whereas the
// state is only referenced and must live until the fetch completes.
template <class Row>
boost::asio::awaitable<fiscal::Result<std::vector<Row>, BackendFetchError>> fetch_rows(
    const AppState& state, std::string key, RowListDecoder<Row> decode) {
  fiscal::http::HttpRequest request;
  request.method = "GET";
  request.url = join_api_url(*state.api_base_url, engine_companies_path(*state.environment));
  request.headers.push_back("X-Fiscal-Internal-Key: " + key);
  auto answer = co_await state.backend_client->send(std::move(request));
  if (!answer) {
    // A failure in the send stage is reported as Send; a failure in another stage counts as Body.
    const auto kind = answer.error().stage == HttpFailure::Stage::Send
                          ? BackendFetchError::Kind::Send
                          : BackendFetchError::Kind::Body;
    co_return fiscal::err(BackendFetchError{kind, std::move(answer.error().description), 0, {}});
  }
  // The list carries every company's certificate: its raw text is wiped once it is read.
  fiscal::SecretText raw(std::move(answer->body));
  fiscal::SecretText text(fiscal::decode_utf8_lossy(raw.view()));
  // The status is tested before decoding, so an error page is reported as Status with its code and
  // text instead of as a JSON fault. For example, 204 goes on to the decoder and 302 does not.
  if (answer->status < 200 || answer->status > 299) {
    co_return fiscal::err(BackendFetchError{BackendFetchError::Kind::Status,
                                            {},
                                            static_cast<std::uint16_t>(answer->status),
                                            std::string(text.view())});
  }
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
  return engine_rows(body, kEngineRowSpec);
}

fiscal::Result<std::vector<EngineRow>, BodyFault> decode_manifestacao_engine_rows(
    std::string_view body) {
  return engine_rows(body, kManifestacaoEngineRowSpec);
}

fiscal::Result<std::vector<AutoMonitorCompany>, BodyFault> decode_auto_monitor_companies(
    std::string_view body) {
  auto records = decode_json_record_list(body, kAutoMonitorSpec);
  if (!records) return fiscal::err(std::move(records).error());
  std::vector<AutoMonitorCompany> companies;
  companies.reserve(records->size());
  for (auto& f : *records)
    companies.push_back(
        {static_cast<std::int32_t>(f[0].number), std::move(*f[1].text), std::move(*f[2].text)});
  return companies;
}

boost::asio::awaitable<fiscal::Result<std::vector<EngineRow>, BackendFetchError>>
fetch_engine_companies(const AppState& state, std::string key, RowListDecoder<EngineRow> decode) {
  return fetch_rows<EngineRow>(state, std::move(key), decode);
}

boost::asio::awaitable<fiscal::Result<std::vector<AutoMonitorCompany>, BackendFetchError>>
fetch_auto_monitor_companies(const AppState& state, std::string key) {
  return fetch_rows<AutoMonitorCompany>(state, std::move(key), decode_auto_monitor_companies);
}

// Takes the list by value so that the match can be moved out without copying its secrets. If an id
// occurs twice the first row wins, and the other rows are destroyed on return.
std::optional<EngineRow> find_engine_row(std::vector<EngineRow> rows, std::int32_t company_id) {
  for (auto& row : rows)
    if (row.company_id == company_id) return std::move(row);
  return std::nullopt;
}

// Reduces free text to two capital letters and falls back to "SP" when the value is absent or has
// fewer than two ASCII letters. For example, " r.j. " becomes "RJ", and "7m" leaves one letter and
// so gives "SP". The result is not checked against a list of real states.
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
