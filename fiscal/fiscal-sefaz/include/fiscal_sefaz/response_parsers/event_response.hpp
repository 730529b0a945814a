#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fiscal_core/result.hpp"

namespace fiscal::sefaz {

// What the engine reads from an event-reception reply; texts as SEFAZ wrote them.
struct EventResponse {
  std::string cStat;
  std::string xMotivo;  // "Unknown" when the reply has none
  std::optional<std::string> nProt;

  friend bool operator==(const EventResponse&, const EventResponse&) = default;
};

// Reads the event's own result (its infEvento) when the reply has one, else the batch's; a
// reply without cStat fails with XmlParsing.
Result<EventResponse> parse_evento_response(std::string_view reply);

}  // namespace fiscal::sefaz
