/*
 * Holds the fixed tables of SEFAZ services and national addresses, and answers lookups in them. A
 * service enumerator indexes the catalogue directly and yields a lookup name or the service's
 * operation, WSDL name and version. Addresses are found separately, by lookup name and
 * environment. The tables are compile-time constants that nothing modifies, so the references,
 * spans and views handed out stay valid for the whole run and need no lock.
 */
#include "fiscal_sefaz/client/service_catalogue.hpp"

#include <array>

namespace fiscal::sefaz {
namespace {

struct CatalogueEntry {
  std::string_view lookup_name;
  SefazServiceInfo info;
};

// Rows must stand in the order of the SefazService enumerators, since the enumerator's value is
// the index: RecepcaoEvento has value 5 and reads the sixth row. Inserting or moving a row without
// the same change to the enum would silently give services each other's data. The repeated EPEC
// rows at 11 and 12 serve RecepcaoEPEC2 and EPECStatusServico2, whose lookup names therefore lack
// the "2".
constexpr std::array<CatalogueEntry, 15> kCatalogue{{
    {"NfeStatusServico", {"nfeStatusServicoNF", "NFeStatusServico4", "4.00"}},
    {"NfeAutorizacao", {"nfeAutorizacaoLote", "NFeAutorizacao4", "4.00"}},
    {"NfeRetAutorizacao", {"nfeRetAutorizacaoLote", "NFeRetAutorizacao4", "4.00"}},
    {"NfeConsultaProtocolo", {"nfeConsultaNF", "NFeConsultaProtocolo4", "4.00"}},
    {"NfeInutilizacao", {"nfeInutilizacaoNF", "NFeInutilizacao4", "4.00"}},
    {"RecepcaoEvento", {"nfeRecepcaoEvento", "NFeRecepcaoEvento4", "1.00"}},
    {"NfeDistribuicaoDFe", {"nfeDistDFeInteresse", "NFeDistribuicaoDFe", "1.01"}},
    {"NfeConsultaCadastro", {"consultaCadastro", "CadConsultaCadastro4", "2.00"}},
    {"CscNFCe", {"admCscNFCe", "CscNFCe", "1.00"}},
    {"RecepcaoEPEC", {"nfeRecepcaoEvento", "RecepcaoEvento", "1.00"}},
    {"EPECStatusServico", {"nfeStatusServicoNF2", "NfeStatusServico2", "4.00"}},
    {"RecepcaoEPEC", {"nfeRecepcaoEvento", "RecepcaoEvento", "1.00"}},
    {"EPECStatusServico", {"nfeStatusServicoNF2", "NfeStatusServico2", "4.00"}},
    {"NfeConsultaDest", {"nfeConsultaNFDest", "NfeConsultaDest", "1.01"}},
    {"NfeDownloadNF", {"nfeDownloadNF", "NfeDownloadNF", "4.00"}},
}};

// The national environment's public hosts. Production serves distribution from www1 and the
// other services from www; homologation serves event reception and distribution from hom1.
constexpr std::array<AnEndpoint, 13> kAnEndpoints{{
    {"NfeStatusServico", "", ""},
    {"NfeAutorizacao", "", ""},
    {"NfeRetAutorizacao", "", ""},
    {"NfeConsultaProtocolo", "", ""},
    {"NfeInutilizacao", "", ""},
    {"RecepcaoEvento", "https://www.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
     "https://hom1.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx"},
    {"NfeConsultaCadastro", std::nullopt, std::nullopt},
    {"NfeDistribuicaoDFe",
     "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx",
     "https://hom1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
    {"CscNFCe", std::nullopt, std::nullopt},
    {"RecepcaoEPEC", "https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx",
     "https://hom.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx"},
    {"EPECStatusServico", std::nullopt, std::nullopt},
    {"NfeConsultaDest", "https://www.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx",
     "https://hom.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx"},
    {"NfeDownloadNF", "https://www.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx",
     "https://hom.nfe.fazenda.gov.br/NfeDownloadNF/NfeDownloadNF.asmx"},
}};

// Kept apart from the catalogue because its action is built on the CT-e namespace and its address
// is not in the national table.
constexpr SefazServiceInfo kCteDistribution{"cteDistDFeInteresse", "CTeDistribuicaoDFe", "1.00"};
constexpr std::string_view kCteDistributionProduction =
    "https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx";
constexpr std::string_view kCteDistributionHomologation =
    "https://hom1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx";

// Joins namespace, "/wsdl/", WSDL name, "/" and operation. For RecepcaoEvento the result ends in
// "/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento". The layout version takes no part in it.
std::string soap_action(std::string_view layout_namespace, const SefazServiceInfo& info) {
  std::string action{layout_namespace};
  action += "/wsdl/";
  action += info.wsdl_service;
  action += '/';
  action += info.operation;
  return action;
}

}  // namespace

std::string_view lookup_name(SefazService service) {
  return kCatalogue[static_cast<std::size_t>(service)].lookup_name;
}

// Does no range check: a value cast from an integer outside the enum would read past the table.
const SefazServiceInfo& service_info(SefazService service) {
  return kCatalogue[static_cast<std::size_t>(service)].info;
}

const SefazServiceInfo& cte_distribution_info() {
  return kCteDistribution;
}

// Treats tp_amb as an_endpoints does: 1 is production, and everything else, 0 included, goes to
// homologation.
std::string_view cte_distribution_url(int tp_amb) {
  return tp_amb == 1 ? kCteDistributionProduction : kCteDistributionHomologation;
}

std::span<const AnEndpoint> an_endpoint_table() {
  return kAnEndpoints;
}

// The table is a parameter, so the lookup also works on a table other than the national one.
std::optional<std::string_view> an_endpoints(std::span<const AnEndpoint> table,
                                             std::string_view lookup_name, int tp_amb) {
  for (const AnEndpoint& entry : table) {
    if (entry.lookup_name != lookup_name) continue;
    // The first entry with the name decides, even when it has no address for the environment; a
    // later entry of the same name is not consulted.
    return tp_amb == 1 ? entry.production : entry.homologation;
  }
  return std::nullopt;
}

Result<std::string> sefaz_service_url(int tp_amb, std::string_view name) {
  // An unknown name and a listed name without an address, such as CscNFCe, end in the same error.
  // The address is copied into a string that the caller can move into its request.
  if (auto address = an_endpoints(an_endpoint_table(), name, tp_amb)) return std::string(*address);
  return err(FiscalError::xml_generation("Service '" + std::string(name) + "' not found for AN"));
}

// The caller chooses the namespace by choosing the function; nothing here checks that the service
// belongs to NF-e.
std::string soap_action_nfe(const SefazServiceInfo& info) {
  return soap_action(kNfeNamespace, info);
}

std::string soap_action_cte(const SefazServiceInfo& info) {
  return soap_action(kCteNamespace, info);
}

}  // namespace fiscal::sefaz
