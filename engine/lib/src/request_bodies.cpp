/*
 * Decodes the JSON bodies of two POST routes into typed structs. Each table ties a JSON key to a
 * struct member at compile time, and the shared record decoder does the work from that table,
 * returning a BodyFault when it fails.
 */
#include "engine/request_bodies.hpp"

#include <array>

namespace engine {
namespace {

// The strings are the names that clients send, so changing one changes the API, while a member can
// be renamed freely if its pointer here follows.
constexpr std::array kConsultaDfeFields{
    json_field<&ConsultaDfeBody::company_id>("companyId"),
    json_field<&ConsultaDfeBody::distribution_kind>("distributionKind"),
};
constexpr JsonRecordLayout<ConsultaDfeBody> kConsultaDfeLayout{"ConsultaDfeBody",
                                                               kConsultaDfeFields, true};

constexpr std::array kManifestacaoFields{
    json_field<&ManifestacaoBody::company_id>("companyId"),
    json_field<&ManifestacaoBody::access_key>("accessKey"),
    json_field<&ManifestacaoBody::tp_evento>("tpEvento"),
    json_field<&ManifestacaoBody::justification>("justification"),
    json_field<&ManifestacaoBody::n_seq_evento>("nSeqEvento"),
};
constexpr JsonRecordLayout<ManifestacaoBody> kManifestacaoLayout{"ManifestacaoBody",
                                                                 kManifestacaoFields};

}  // namespace

fiscal::Result<ConsultaDfeBody, BodyFault> decode_consulta_dfe_body(std::string_view body) {
  return decode_json_record(body, kConsultaDfeLayout);
}

fiscal::Result<ManifestacaoBody, BodyFault> decode_manifestacao_body(std::string_view body) {
  return decode_json_record(body, kManifestacaoLayout);
}

}  // namespace engine
