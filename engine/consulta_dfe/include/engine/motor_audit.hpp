#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Which company data a distribution query used, for the caller: the six keys
// cnpjCadastroIntegracao (the backend's cnpj, trimmed), companyId, environment (the backend's
// text, trimmed), taxIdBase8, taxIdDigits and uf.
nlohmann::json build_motor_audit(std::int32_t company_id, std::string_view cnpj,
                                 std::string_view tax_id_digits, std::string_view uf,
                                 std::string_view sefaz_environment);

}  // namespace engine
