/*
 * Maps the letters of a federative unit to its code through a constant hash table, and turns a
 * failed lookup into an error value that carries the letters asked for.
 */
#include "fiscal_core/uf_codes.hpp"

#include <string>
#include <unordered_map>

namespace fiscal {
namespace {

using UfTable = std::unordered_map<std::string_view, std::string_view>;

// Built on the first lookup (thread-safe static initialisation) and read-only afterwards.
const UfTable& uf_codes_table() {
  static const UfTable table{
      {"AC", "12"}, {"AL", "27"}, {"AP", "16"}, {"AM", "13"}, {"BA", "29"},   {"CE", "23"},
      {"DF", "53"}, {"ES", "32"}, {"GO", "52"}, {"MA", "21"}, {"MT", "51"},   {"MS", "50"},
      {"MG", "31"}, {"PA", "15"}, {"PB", "25"}, {"PR", "41"}, {"PE", "26"},   {"PI", "22"},
      {"RJ", "33"}, {"RN", "24"}, {"RS", "43"}, {"RO", "11"}, {"RR", "14"},   {"SC", "42"},
      {"SP", "35"}, {"SE", "28"}, {"TO", "17"}, {"AN", "91"}, {"SVRS", "92"},
  };
  return table;
}

}  // namespace

Result<std::string_view> uf_code(std::string_view uf) {
  const auto& table = uf_codes_table();
  // The returned view refers to a literal in the table, not to the argument, so it outlives the
  // caller's string.
  if (auto it = table.find(uf); it != table.end()) return it->second;
  return err(FiscalError::invalid_state_code(std::string(uf)));
}

}  // namespace fiscal
