/*
 * Gathers the company values behind one query into a JSON object, trimming the backend's raw texts
 * and taking the others as the handler derived them. For the digits "12345678000190", taxIdBase8
 * is "12345678".
 */
#include "engine/motor_audit.hpp"

#include "fiscal_core/text.hpp"

namespace engine {

nlohmann::json build_motor_audit(std::int32_t company_id, std::string_view cnpj,
                                 std::string_view tax_id_digits, std::string_view uf,
                                 std::string_view sefaz_environment) {
  return {
      {"cnpjCadastroIntegracao", std::string(fiscal::trim_white_space(cnpj))},
      {"companyId", company_id},
      {"environment", std::string(fiscal::trim_white_space(sefaz_environment))},
      {"taxIdBase8", fiscal::first_chars(tax_id_digits, 8)},
      {"taxIdDigits", std::string(tax_id_digits)},
      {"uf", std::string(uf)},
  };
}

}  // namespace engine
