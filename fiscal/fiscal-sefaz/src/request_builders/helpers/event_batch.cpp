/*
 * Makes the batch number and the envEvento wrapper for sending a signed event.
 */
#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "request_builders/helpers/sefaz_time.hpp"

namespace fiscal::sefaz {

std::string new_id_lote(const UtcClock& clock) {
  // One reading for both parts, so the stamp and the last digit describe the same instant.
  const auto now = clock();
  const auto millis = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch());
  // The stamp has 14 digits and this adds a fifteenth: 1700000000123 ms gives '3'. Before 1970 the
  // remainder could be negative and yield a character below '0', hence the fixed 0.
  const auto last_digit = millis.count() < 0 ? 0 : millis.count() % 10;
  return format_batch_stamp(now) + static_cast<char>('0' + last_digit);
}

std::string build_env_evento(std::string_view id_lote, std::string_view signed_evento) {
  std::string xml;
  xml.reserve(96 + id_lote.size() + signed_evento.size());
  xml += "<envEvento xmlns=\"";
  xml += kNfeNamespace;
  xml += "\" versao=\"1.00\"><idLote>";
  xml += escape_xml(id_lote);
  xml += "</idLote>";
  // Appended byte for byte, since altering signed content would invalidate its signature.
  xml += signed_evento;
  xml += "</envEvento>";
  return xml;
}

}  // namespace fiscal::sefaz
