/*
 * Builds the errors of the fiscal layer and turns them into text. The named factories go through
 * the one constructor, which stores the kind and the carried text; a SEFAZ rejection also gets its
 * code. Both renderings then start from the same table row, chosen by the kind: display() from the
 * prefix, debug() from the name. They add the carried text in a general form, with special cases
 * for the two kinds whose layout differs.
 */
#include "fiscal_core/fiscal_error.hpp"

#include <array>

namespace fiscal {
namespace {

struct KindTexts {
  std::string_view name;
  std::string_view prefix;  // display text before the carried text
};

// Rows are found by the numeric value of the kind, so their order must match the enum; a new kind
// needs its row at the same position and a larger kFiscalErrorKindCount. Two prefixes end in an
// open quote or bracket, which display() closes.
constexpr std::array<KindTexts, kFiscalErrorKindCount> kKinds{{
    {"InvalidTaxData", "Invalid tax data: "},
    {"UnsupportedIcmsCst", "Unsupported ICMS CST: "},
    {"UnsupportedIcmsCsosn", "Unsupported ICMS CSOSN: "},
    {"MissingRequiredField", "Required tax field \""},
    {"InvalidGtin", "Invalid GTIN: "},
    {"XmlGeneration", "XML generation failed: "},
    {"XmlParsing", "XML parsing failed: "},
    {"SefazRejection", "SEFAZ rejected: ["},
    {"Certificate", "Certificate error: "},
    {"InvalidStateCode", "Invalid state code: "},
    {"Contingency", "Contingency error: "},
    {"InvalidTxt", "Invalid TXT: "},
    {"WrongDocument", "Wrong document: "},
    {"Network", "Network error: "},
    {"ConfigValidation", "Config validation error: "},
}};

const KindTexts& texts_of(FiscalErrorKind kind) {
  // The index is not range-checked, so kind must be one of the declared enumerators.
  return kKinds[static_cast<std::size_t>(kind)];
}

void append_debug_string(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    // Only quotes and backslashes are escaped, so a"b becomes "a\"b"; line breaks and non-ASCII
    // bytes go through unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string_view fiscal_error_kind_name(FiscalErrorKind kind) {
  // The view points at a string literal in the table, so it stays valid for the whole run.
  return texts_of(kind).name;
}

FiscalError::FiscalError(FiscalErrorKind kind, std::string text)
    : kind_(kind), text_(std::move(text)) {}

FiscalError FiscalError::invalid_tax_data(std::string t) {
  return {FiscalErrorKind::InvalidTaxData, std::move(t)};
}
FiscalError FiscalError::unsupported_icms_cst(std::string t) {
  return {FiscalErrorKind::UnsupportedIcmsCst, std::move(t)};
}
FiscalError FiscalError::unsupported_icms_csosn(std::string t) {
  return {FiscalErrorKind::UnsupportedIcmsCsosn, std::move(t)};
}
FiscalError FiscalError::missing_required_field(std::string field) {
  return {FiscalErrorKind::MissingRequiredField, std::move(field)};
}
FiscalError FiscalError::invalid_gtin(std::string t) {
  return {FiscalErrorKind::InvalidGtin, std::move(t)};
}
FiscalError FiscalError::xml_generation(std::string t) {
  return {FiscalErrorKind::XmlGeneration, std::move(t)};
}
FiscalError FiscalError::xml_parsing(std::string t) {
  return {FiscalErrorKind::XmlParsing, std::move(t)};
}
FiscalError FiscalError::sefaz_rejection(std::string code, std::string message) {
  // The constructor takes a single text, so the message goes there and the code is set afterwards.
  FiscalError e{FiscalErrorKind::SefazRejection, std::move(message)};
  e.code_ = std::move(code);
  return e;
}
FiscalError FiscalError::certificate(std::string t) {
  return {FiscalErrorKind::Certificate, std::move(t)};
}
FiscalError FiscalError::invalid_state_code(std::string t) {
  return {FiscalErrorKind::InvalidStateCode, std::move(t)};
}
FiscalError FiscalError::contingency(std::string t) {
  return {FiscalErrorKind::Contingency, std::move(t)};
}
FiscalError FiscalError::invalid_txt(std::string t) {
  return {FiscalErrorKind::InvalidTxt, std::move(t)};
}
FiscalError FiscalError::wrong_document(std::string t) {
  return {FiscalErrorKind::WrongDocument, std::move(t)};
}
FiscalError FiscalError::network(std::string t) {
  return {FiscalErrorKind::Network, std::move(t)};
}
FiscalError FiscalError::config_validation(std::string t) {
  return {FiscalErrorKind::ConfigValidation, std::move(t)};
}

std::string FiscalError::display() const {
  std::string out{texts_of(kind_).prefix};
  // A missing field NCM reads: Required tax field "NCM" is missing. Code 204 with message
  // "Duplicate" reads: SEFAZ rejected: [204] Duplicate.
  switch (kind_) {
    case FiscalErrorKind::MissingRequiredField:
      out += text_;
      out += "\" is missing";
      break;
    case FiscalErrorKind::SefazRejection:
      out += code_;
      out += "] ";
      out += text_;
      break;
    default:
      out += text_;
  }
  return out;
}

std::string FiscalError::debug() const {
  std::string out{texts_of(kind_).name};
  // The general form is the name with the quoted text in parentheses, such as InvalidGtin("123");
  // the two special kinds name their fields in braces.
  switch (kind_) {
    case FiscalErrorKind::MissingRequiredField:
      out += " { field: ";
      append_debug_string(out, text_);
      out += " }";
      break;
    case FiscalErrorKind::SefazRejection:
      out += " { code: ";
      append_debug_string(out, code_);
      out += ", message: ";
      append_debug_string(out, text_);
      out += " }";
      break;
    default:
      out += '(';
      append_debug_string(out, text_);
      out += ')';
  }
  return out;
}

}  // namespace fiscal
