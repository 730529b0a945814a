/*
 * Maps the JSON of a manifestation request onto its struct through a compile-time table of keys
 * and member pointers.
 */
#include "engine/manifestacao_body.hpp"

#include <array>

namespace engine {
namespace {

// A new member of the struct stays at its default value until it gets an entry here.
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

fiscal::Result<ManifestacaoBody, BodyFault> decode_manifestacao_body(std::string_view body) {
  return decode_json_record(body, kManifestacaoLayout);
}

}  // namespace engine
