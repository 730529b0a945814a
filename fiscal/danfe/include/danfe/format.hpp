#pragma once

#include <string>
#include <string_view>

namespace danfe {

// "12.345.678/0001-95" when the text holds exactly 14 ASCII digits, else the text unchanged.
std::string format_cnpj(std::string_view text);

// A CPF mask for 11 digits, the CNPJ mask for 14, else the text unchanged.
std::string format_cnpj_cpf(std::string_view text);

// "2024-03-15T10:20:30-03:00" becomes "2024-03-15 10:20"; a text without "T" is unchanged.
std::string format_datetime_short(std::string_view text);

// Two decimals with a decimal comma, from the exact binary value (ties to even), whatever the
// process locale: 1234.5 is "1234,50", 0.125 is "0,12".
std::string format_decimal_br(double value);

// The text in WinAnsiEncoding; characters the encoding has no code for are left out.
std::string to_winansi(std::string_view utf8);

}  // namespace danfe
