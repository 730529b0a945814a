/*
 * Fixes the numbering and texts of the error kinds and the basic states of Result. One table
 * drives the kind, display and name checks together, so each row ties a factory function to its
 * number and both its texts. The debug form is checked separately, because it quotes its fields
 * and escapes what is inside them.
 */
#include "fiscal_core/fiscal_error.hpp"

#include <gtest/gtest.h>

#include "fiscal_core/result.hpp"

namespace fiscal {
namespace {

TEST(FiscalError, DisplayTextsOfEveryVariant) {
  struct Case {
    FiscalError error;
    const char* display;
    const char* name;
  };
  const Case cases[] = {
      {FiscalError::invalid_tax_data("x"), "Invalid tax data: x", "InvalidTaxData"},
      {FiscalError::unsupported_icms_cst("x"), "Unsupported ICMS CST: x", "UnsupportedIcmsCst"},
      {FiscalError::unsupported_icms_csosn("x"), "Unsupported ICMS CSOSN: x",
       "UnsupportedIcmsCsosn"},
      {FiscalError::missing_required_field("vProd"), "Required tax field \"vProd\" is missing",
       "MissingRequiredField"},
      {FiscalError::invalid_gtin("x"), "Invalid GTIN: x", "InvalidGtin"},
      {FiscalError::xml_generation("x"), "XML generation failed: x", "XmlGeneration"},
      {FiscalError::xml_parsing("x"), "XML parsing failed: x", "XmlParsing"},
      {FiscalError::sefaz_rejection("215", "Falha no schema"),
       "SEFAZ rejected: [215] Falha no schema", "SefazRejection"},
      {FiscalError::certificate("x"), "Certificate error: x", "Certificate"},
      {FiscalError::invalid_state_code("x"), "Invalid state code: x", "InvalidStateCode"},
      {FiscalError::contingency("x"), "Contingency error: x", "Contingency"},
      {FiscalError::invalid_txt("x"), "Invalid TXT: x", "InvalidTxt"},
      {FiscalError::wrong_document("x"), "Wrong document: x", "WrongDocument"},
      {FiscalError::network("x"), "Network error: x", "Network"},
      {FiscalError::config_validation("x"), "Config validation error: x", "ConfigValidation"},
  };
  // The build fails unless the table has exactly kFiscalErrorKindCount rows, so raising that count
  // forces a new row here.
  static_assert(std::size(cases) == kFiscalErrorKindCount);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The row index is the expected numeric value of the kind: invalid_tax_data must be 0 and
    // config_validation 14. Rows therefore have to stay in the order of the enumerators.
    EXPECT_EQ(static_cast<std::size_t>(cases[i].error.kind()), i);
    EXPECT_EQ(cases[i].error.display(), cases[i].display);
    EXPECT_EQ(fiscal_error_kind_name(cases[i].error.kind()), cases[i].name);
  }
}

TEST(FiscalError, DebugNamesVariantAndFields) {
  EXPECT_EQ(FiscalError::sefaz_rejection("1", "a\"b").debug(),
            "SefazRejection { code: \"1\", message: \"a\\\"b\" }");
  EXPECT_EQ(FiscalError::missing_required_field("f").debug(),
            "MissingRequiredField { field: \"f\" }");
  // A kind with a single unnamed text prints it in parentheses, while those above name their
  // fields in braces.
  EXPECT_EQ(FiscalError::network("down").debug(), "Network(\"down\")");
}

TEST(Result, HoldsValueOrError) {
  Result<int> good = 3;
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 3);
  Result<int> bad = err(FiscalError::network("x"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().display(), "Network error: x");

  // Value and error are both std::string here, so only the err wrapper tells which one is meant.
  Result<std::string, std::string> same_types = err(std::string("e"));
  EXPECT_FALSE(same_types.ok());
  Result<void> done;
  EXPECT_TRUE(done.ok());
}

}  // namespace
}  // namespace fiscal
