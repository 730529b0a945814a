/*
 * Ties the two JSON keys to their members in a constexpr table, from which the shared record
 * decoder builds a ConsultaDfeBody or reports a BodyFault for the handler's caller.
 */
#include "engine/consulta_dfe_body.hpp"

#include <array>

namespace engine {
namespace {

constexpr std::array kConsultaDfeFields{
    json_field<&ConsultaDfeBody::company_id>("companyId"),
    json_field<&ConsultaDfeBody::distribution_kind>("distributionKind"),
};
constexpr JsonRecordLayout<ConsultaDfeBody> kConsultaDfeLayout{"ConsultaDfeBody",
                                                               kConsultaDfeFields, true};

}  // namespace

fiscal::Result<ConsultaDfeBody, BodyFault> decode_consulta_dfe_body(std::string_view body) {
  return decode_json_record(body, kConsultaDfeLayout);
}

}  // namespace engine
