#include "engine/request_bodies.hpp"

#include <array>

namespace engine {
namespace {

constexpr std::array kConsultaDfeFields{
    JsonFieldSpec{"companyId", JsonFieldType::Int32},
    JsonFieldSpec{"distributionKind", JsonFieldType::OptionalString},
};
constexpr JsonRecordSpec kConsultaDfeSpec{"ConsultaDfeBody", kConsultaDfeFields, true};

constexpr std::array kManifestacaoFields{
    JsonFieldSpec{"companyId", JsonFieldType::Int32},
    JsonFieldSpec{"accessKey", JsonFieldType::String},
    JsonFieldSpec{"tpEvento", JsonFieldType::String},
    JsonFieldSpec{"justification", JsonFieldType::OptionalString},
    JsonFieldSpec{"nSeqEvento", JsonFieldType::UInt32},
};
constexpr JsonRecordSpec kManifestacaoSpec{"ManifestacaoBody", kManifestacaoFields, false};

}  // namespace

fiscal::Result<ConsultaDfeBody, BodyFault> decode_consulta_dfe_body(std::string_view body) {
  auto fields = decode_json_record(body, kConsultaDfeSpec);
  if (!fields) return fiscal::err(std::move(fields).error());
  auto& f = *fields;
  return ConsultaDfeBody{
      .company_id = static_cast<std::int32_t>(f[0].number),
      .distribution_kind = std::move(f[1].text),
  };
}

fiscal::Result<ManifestacaoBody, BodyFault> decode_manifestacao_body(std::string_view body) {
  auto fields = decode_json_record(body, kManifestacaoSpec);
  if (!fields) return fiscal::err(std::move(fields).error());
  auto& f = *fields;
  return ManifestacaoBody{
      .company_id = static_cast<std::int32_t>(f[0].number),
      .access_key = std::move(*f[1].text),
      .tp_evento = std::move(*f[2].text),
      .justification = std::move(f[3].text),
      .n_seq_evento = static_cast<std::uint32_t>(f[4].number),
  };
}

}  // namespace engine
