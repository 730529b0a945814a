#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fiscal {

// The variants of the fiscal layer's one error type, in their fixed order.
enum class FiscalErrorKind : std::uint8_t {
  InvalidTaxData,
  UnsupportedIcmsCst,
  UnsupportedIcmsCsosn,
  MissingRequiredField,
  InvalidGtin,
  XmlGeneration,
  XmlParsing,
  SefazRejection,
  Certificate,
  InvalidStateCode,
  Contingency,
  InvalidTxt,
  WrongDocument,
  Network,
  ConfigValidation,
};

inline constexpr int kFiscalErrorKindCount = 15;

std::string_view fiscal_error_kind_name(FiscalErrorKind kind);

// Every failure of the fiscal layer. Each variant carries one text, except SefazRejection,
// which carries a code and a message. display() is the only rendering that reaches callers.
class FiscalError {
 public:
  FiscalError() = default;
  FiscalError(FiscalErrorKind kind, std::string text);

  static FiscalError invalid_tax_data(std::string text);
  static FiscalError unsupported_icms_cst(std::string text);
  static FiscalError unsupported_icms_csosn(std::string text);
  static FiscalError missing_required_field(std::string field);
  static FiscalError invalid_gtin(std::string text);
  static FiscalError xml_generation(std::string text);
  static FiscalError xml_parsing(std::string text);
  static FiscalError sefaz_rejection(std::string code, std::string message);
  static FiscalError certificate(std::string text);
  static FiscalError invalid_state_code(std::string text);
  static FiscalError contingency(std::string text);
  static FiscalError invalid_txt(std::string text);
  static FiscalError wrong_document(std::string text);
  static FiscalError network(std::string text);
  static FiscalError config_validation(std::string text);

  FiscalErrorKind kind() const { return kind_; }
  // The carried text: the field name of MissingRequiredField, the message of SefazRejection.
  const std::string& text() const { return text_; }
  // Only SefazRejection carries a code; empty for the other variants.
  const std::string& code() const { return code_; }

  std::string display() const;
  // Variant and field names, for diagnostics: SefazRejection { code: "..", message: ".." }.
  std::string debug() const;

  friend bool operator==(const FiscalError&, const FiscalError&) = default;

 private:
  FiscalErrorKind kind_ = FiscalErrorKind::InvalidTaxData;
  std::string text_;
  std::string code_;
};

}  // namespace fiscal
