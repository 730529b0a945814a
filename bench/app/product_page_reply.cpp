/*
 * Builds a products page reply as JSON, and the matching set of do-not-send keys, purely from a
 * running product number n, with no clock or randomness, so equal arguments give equal output. The
 * page and row count fix the first n, and each field then takes its own remainder of n to pick a
 * table entry or decide whether it is present. Both public functions share the same start, code
 * and branch helpers, which is what makes the keys match products in the reply for the same
 * arguments.
 */
#include "bench/app/product_page_reply.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "app/features/products/model/product_integration.h"

using Json = nlohmann::ordered_json;

namespace {

// Sets both the reported total and the point where page numbers wrap.
constexpr int kPageCount = 40;

// The table sizes are repeated as literal moduli in product(), so resizing a table means changing
// its modulus there too.
const std::array<const char*, 12> kDescriptions = {
    "Arroz tipo 1 agulhinha 5 kg",
    "Feijao carioca 1 kg",
    "Refrigerante de cola garrafa PET 2 litros sabor original",
    "Oleo de soja refinado 900 ml",
    "Cafe torrado e moido extraforte embalagem a vacuo 500 g",
    "Leite UHT integral 1 litro",
    "Biscoito recheado chocolate 140 g",
    "Sabao em po multiacao com amaciante e perfume de lavanda caixa 1,6 kg",
    "Agua mineral sem gas 500 ml",
    "Macarrao espaguete 8 500 g",
    "Cerveja lata 350 ml",
    "Papel higienico folha dupla neutro leve 12 pague 11 rolos de 30 metros"};

const std::array<const char*, 4> kIcms = {"00 - Tributada integralmente",
                                          "60 - ICMS cobrado anteriormente por substituicao",
                                          "20 - Com reducao de base de calculo", "40 - Isenta"};
// The empty entry gives products 9 to 11 of every twelve a blank description.
const std::array<const char*, 4> kPisCofins = {"01 - Aliquota basica", "04 - Monofasica",
                                               "06 - Aliquota zero", ""};
const std::array<const char*, 3> kIbsCbs = {"000 - Tributacao integral",
                                            "200 - Aliquota reduzida em 60%", "410 - Imunidade"};
// The known statuses and one the table shows as undefined.
const std::array<const char*, 6> kStatuses = {"corrected", "checked",   "received",
                                              "attention", "no_return", "awaiting_review"};
const std::array<const char*, 6> kConditions = {
    "loaded_from_trelmo", "correct", "return_received", "needs_user", "waiting_brivex", "failed"};
const std::array<const char*, 3> kBranches = {"Matriz Centro", "Filial Norte",
                                              "Filial Zona Sul Shopping"};
const std::array<const char*, 4> kChanges = {"ICMS 00 -> 60", "NCM 22021000 -> 22029900",
                                             "PIS/COFINS 01 -> 04", "IBS/CBS 000 -> 200"};

// Uses the same remainder as the branch name in product(), so id and name stay paired: n = 4 gives
// "2" and "Filial Norte".
std::string branchId(int n) {
  return std::to_string(1 + n % 3);
}

// The factor keeps codes distinct across products: 0 gives 10230, 1 gives 10247.
std::string code(int n) {
  return std::to_string(10230 + n * 17);
}

std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  if (value < 10) text.insert(0, 1, '0');
  return text;
}

// The status offsets 0, 2 and 4 within six give one product three different statuses; product 0
// gets corrected, received and no_return.
Json product(int n) {
  Json p = {{"code", code(n)},
            {"description", std::string(kDescriptions[n % 12]) +
                                (n % 5 == 0 ? " lote " + std::to_string(n) : std::string())},
            {"ean", "789" + std::to_string(1000000000 + n)},
            {"ncm", "2202" + std::to_string(1000 + n % 9000)},
            {"icmsDescription", kIcms[n % 4]},
            {"pisCofinsDescription", kPisCofins[(n / 3) % 4]},
            {"ibsCbsDescription", kIbsCbs[(n / 2) % 3]},
            {"icmsReturnStatus", kStatuses[n % 6]},
            {"pisCofinsReturnStatus", kStatuses[(n + 2) % 6]},
            {"ibsCbsReturnStatus", kStatuses[(n + 4) % 6]},
            {"branchId", branchId(n)},
            {"branch", kBranches[n % 3]},
            {"activeInTrelmo", n % 9 != 4},
            {"lc224Active", n % 3 != 1},
            {"condition", kConditions[n % 6]}};
  if (n % 7 != 6) p["barcode"] = p["ean"];
  // Days run from 1 to 28, which are valid in any month.
  const std::string day = "2025-03-" + twoDigits(1 + n % 28);
  // Sent times come with "Z", answers with an offset or none, as the backend writes them.
  if (n % 5 != 4) p["sentAt"] = day + "T" + twoDigits(8 + n % 10) + ":07:00Z";
  // Products with remainder 2, such as 5, get no receivedAt key at all.
  if (n % 3 == 0) p["receivedAt"] = day + "T" + twoDigits(9 + n % 10) + ":30:00-03:00";
  if (n % 3 == 1) p["receivedAt"] = day + "T" + twoDigits(9 + n % 10) + ":45:12";
  Json changes = Json::array();
  // At most three entries, so none repeats: product 7 takes entries 3, 0 and 1.
  for (int c = 0; c < n % 4; ++c) changes.push_back(kChanges[(n + c) % 4]);
  p["changes"] = changes;
  p["userAction"] = n % 10 == 5 ? "Revisar tributacao de PIS/COFINS" : "";
  return p;
}

// Page 41 of 50 rows starts at 50, like page 1. The page must not be negative, or the table
// indexes would be too.
int firstOf(int rows, int page) {
  return (page % kPageCount) * rows;
}

}  // namespace

QByteArray productPageReply(int rows, int page) {
  Json products = Json::array();
  const int first = firstOf(rows, page);
  for (int n = first; n < first + rows; ++n) products.push_back(product(n));
  // 50 rows give 2000 items; each sixth below is then 333 by integer division.
  const int total = rows * kPageCount;
  const Json reply = {{"products", products},
                      {"page", page},
                      {"pageSize", rows},
                      {"totalItems", total},
                      {"summary",
                       {{"total", total},
                        {"loadedFromTrelmo", total / 6},
                        {"correct", total / 6},
                        {"returnReceived", total / 6},
                        {"needsUser", total / 6},
                        {"waitingBrivex", total / 6},
                        {"failed", total / 6},
                        {"changedFields", total / 2}}}};
  return QByteArray::fromStdString(reply.dump());
}

QSet<QString> doNotSendKeys(int rows, int page) {
  QSet<QString> keys;
  const int first = firstOf(rows, page);
  // Marks every eleventh product from the page's first: 50 rows on page 0 give 0, 11, 22, 33 and
  // 44.
  for (int n = first; n < first + rows; n += 11)
    keys.insert(productBlockKeyFromParts(QString::fromStdString(branchId(n)),
                                         QString::fromStdString(code(n))));
  return keys;
}
