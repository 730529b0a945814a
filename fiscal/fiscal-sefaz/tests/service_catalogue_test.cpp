/*
 * Checks the lookup of service addresses by environment number and service name, and the SOAP
 * action strings built from service records. Addresses that are found are compared with each other
 * or by scheme, host and path; failed lookups are compared by error kind and exact message. The
 * CT-e distribution service is reached through functions of its own, beside the SefazService
 * table.
 */
#include "fiscal_sefaz/client/service_catalogue.hpp"

#include <gtest/gtest.h>

namespace fiscal::sefaz {
namespace {

TEST(ServiceCatalogue, NationalAddresses) {
  EXPECT_EQ(*sefaz_service_url(2, "NfeStatusServico"), "");
  const auto production = sefaz_service_url(1, "RecepcaoEvento");
  const auto homologation = sefaz_service_url(2, "RecepcaoEvento");
  // Both results are dereferenced from here on, so a failed lookup has to end the test first.
  ASSERT_TRUE(production.ok() && homologation.ok());
  EXPECT_NE(*production, *homologation);
  const std::string path = "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx";
  for (const auto& url : {*production, *homologation}) {
    EXPECT_TRUE(url.starts_with("https://"));
    EXPECT_TRUE(url.ends_with(path));
  }
  // An environment number that is neither 1 nor 2, here 7, gets the address of environment 2
  // instead of an error.
  EXPECT_EQ(*sefaz_service_url(7, "RecepcaoEvento"), *homologation);
  // Distribution comes from another production host than event reception.
  const auto dist = sefaz_service_url(1, "NfeDistribuicaoDFe");
  ASSERT_TRUE(dist.ok());
  // Cutting before ".br/" leaves the scheme and host, so the different service paths cannot make
  // this comparison pass.
  EXPECT_NE(dist->substr(0, dist->find(".br/")), production->substr(0, production->find(".br/")));
}

TEST(ServiceCatalogue, MissingAddressesFail) {
  // Names are matched with their case, as the first one shows. EPECStatusServico fails too,
  // although it is a member of SefazService.
  for (const char* name :
       {"recepcaoevento", "CscNFCe", "NfeConsultaCadastro", "EPECStatusServico", "Nothing"}) {
    auto url = sefaz_service_url(1, name);
    ASSERT_FALSE(url.ok()) << name;
    EXPECT_EQ(url.error().kind(), FiscalErrorKind::XmlGeneration);
    EXPECT_EQ(url.error().display(),
              std::string("XML generation failed: Service '") + name + "' not found for AN");
  }
}

TEST(ServiceCatalogue, SoapActions) {
  EXPECT_EQ(soap_action_nfe(service_info(SefazService::RecepcaoEvento)),
            "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEvento");
  EXPECT_EQ(soap_action_nfe(service_info(SefazService::NfeDistribuicaoDFe)),
            "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse");
  EXPECT_EQ(soap_action_cte(cte_distribution_info()),
            "http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe/cteDistDFeInteresse");
  // The members of each pair share one action; the second of a pair is a separate record, not a
  // separate SOAP operation.
  EXPECT_EQ(soap_action_nfe(service_info(SefazService::RecepcaoEPEC)),
            soap_action_nfe(service_info(SefazService::RecepcaoEPEC2)));
  EXPECT_EQ(soap_action_nfe(service_info(SefazService::EPECStatusServico)),
            soap_action_nfe(service_info(SefazService::EPECStatusServico2)));
  EXPECT_EQ(lookup_name(SefazService::RecepcaoEPEC2), "RecepcaoEPEC");
  // The values 0 to 14 are cast straight to the enum, so each needs a record. The bound is written
  // by hand and must grow with the enum.
  for (int s = 0; s < 15; ++s)
    EXPECT_EQ(service_info(static_cast<SefazService>(s)).version.size(), 4u);
  EXPECT_TRUE(cte_distribution_url(1).ends_with("/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx"));
  EXPECT_NE(cte_distribution_url(1), cte_distribution_url(2));
}

}  // namespace
}  // namespace fiscal::sefaz
