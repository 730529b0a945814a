/*
 * Turns OpenSSL's per-thread error queue into one line of text for failure messages.
 * openssl_error_text takes the entries off oldest first, so calling it empties the queue, and a
 * second call in a row gives only the fallback text.
 */
#include <cstdio>
#include <string>

#include <openssl/err.h>

#include "fiscal_crypto/certificate/pfx.hpp"

namespace fiscal {
namespace {

std::string or_placeholder(const char* text, const char* kind, unsigned long number) {
  // An empty name counts as missing too: with kind "reason" and number 101 the result is
  // reason(101).
  if (text != nullptr && *text != '\0') return text;
  return std::string(kind) + "(" + std::to_string(number) + ")";
}

std::string error_entry(unsigned long code, const char* file, int line, const char* function,
                        const char* data, int flags) {
  char hex[17];  // codes fit in eight digits; room for a full unsigned long regardless
  std::snprintf(hex, sizeof hex, "%08lX", code);
  std::string entry = "error:";
  entry += hex;
  entry += ':' + or_placeholder(ERR_lib_error_string(code), "lib", ERR_GET_LIB(code));
  entry += ':' + or_placeholder(function, "func", 0);
  entry += ':' + or_placeholder(ERR_reason_error_string(code), "reason", ERR_GET_REASON(code));
  entry += ':';
  entry += file != nullptr ? file : "";
  entry += ':' + std::to_string(line) + ':';
  // The data pointer is text only when ERR_TXT_STRING is set; without the flag it must not be read
  // as a string.
  if (data != nullptr && (flags & ERR_TXT_STRING) != 0) entry += data;
  return entry;
}

}  // namespace

std::string openssl_error_text() {
  std::string text;
  const char* file = nullptr;
  const char* function = nullptr;
  const char* data = nullptr;
  int line = 0;
  int flags = 0;
  while (const unsigned long code = ERR_get_error_all(&file, &line, &function, &data, &flags)) {
    if (!text.empty()) text += ", ";
    text += error_entry(code, file, line, function, data, flags);
  }
  return text.empty() ? "OpenSSL error" : text;
}

}  // namespace fiscal
