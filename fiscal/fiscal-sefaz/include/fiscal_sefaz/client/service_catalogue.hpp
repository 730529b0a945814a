#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

namespace fiscal::sefaz {

inline constexpr std::string_view kNfeNamespace = "http://www.portalfiscal.inf.br/nfe";
inline constexpr std::string_view kCteNamespace = "http://www.portalfiscal.inf.br/cte";

// One SOAP service: operation name, WSDL service name and layout version.
struct SefazServiceInfo {
  std::string_view operation;
  std::string_view wsdl_service;
  std::string_view version;
};

enum class SefazService {
  NfeStatusServico,
  NfeAutorizacao,
  NfeRetAutorizacao,
  NfeConsultaProtocolo,
  NfeInutilizacao,
  RecepcaoEvento,
  NfeDistribuicaoDFe,
  NfeConsultaCadastro,
  CscNFCe,
  RecepcaoEPEC,
  EPECStatusServico,
  // The same service as RecepcaoEPEC and EPECStatusServico, kept under a second name.
  RecepcaoEPEC2,
  EPECStatusServico2,
  NfeConsultaDest,
  NfeDownloadNF,
};

std::string_view lookup_name(SefazService service);
const SefazServiceInfo& service_info(SefazService service);

// CT-e DF-e distribution lives outside the catalogue, with one fixed address per environment.
const SefazServiceInfo& cte_distribution_info();
std::string_view cte_distribution_url(int tp_amb);

// One entry of the national (AN) address table; an absent entry has no addresses at all.
struct AnEndpoint {
  std::string_view lookup_name;
  std::optional<std::string_view> production;
  std::optional<std::string_view> homologation;
};

std::span<const AnEndpoint> an_endpoint_table();

// The address for a lookup name (exact, case-sensitive) in an environment: tp_amb 1 is
// production, any other value homologation. Nothing when the name has no address.
std::optional<std::string_view> an_endpoints(std::span<const AnEndpoint> table,
                                             std::string_view lookup_name, int tp_amb);

// As an_endpoints over the national table; a missing address is an XmlGeneration error.
Result<std::string> sefaz_service_url(int tp_amb, std::string_view lookup_name);

std::string soap_action_nfe(const SefazServiceInfo& info);
std::string soap_action_cte(const SefazServiceInfo& info);

}  // namespace fiscal::sefaz
