#pragma once

#include <nlohmann/json.hpp>
#include <string>

// `count` released prices as the price-returns list gives them, ids from 1000, in turns of the
// three statuses and two groups, their prices going up, down and staying; `round` moves every
// price and status, so two rounds differ in every row.
inline nlohmann::ordered_json samplePrices(int count, int round = 0) {
  static const char* const statuses[] = {"awaiting_review", "applied_automatic", "approved_manual"};
  nlohmann::ordered_json prices = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) {
    const double previous = 4.99 + i % 37;
    prices.push_back({{"id", 1000 + i},
                      {"branchName", i % 2 ? "Filial Norte" : "Filial Centro"},
                      {"productCode", std::to_string(7000 + i)},
                      {"productDescription", "Produto de prateleira numero " + std::to_string(i)},
                      {"barcode", std::to_string(7891000100000 + i)},
                      {"groupId", i % 2 ? "10" : "20"},
                      {"groupDescription", i % 2 ? "Bebidas" : "Limpeza"},
                      {"subgroupId", std::to_string(100 + i % 7)},
                      {"subgroupDescription", "Subgrupo " + std::to_string(i % 7)},
                      {"previousPrice", previous},
                      {"releasedPrice", previous + (i % 5 - 2) * 0.25 + round * 0.01},
                      {"status", statuses[(i + round) % 3]},
                      {"returnedAt", "2025-03-05T13:40:00-03:00"}});
  }
  return prices;
}
