#pragma once

#include <string>
#include <string_view>

namespace fiscal::test {

// An unsigned 210240 manifestation event ("Operacao nao Realizada") shaped like the events the
// engine sends: one line, an `evento` in the NF-e namespace around `infEvento` with its Id. The
// justification goes into xJust exactly as given, so the caller escapes it first.
std::string sample_event(std::string_view escaped_justification);

// A batch of one around a (signed) event, as it is posted to SEFAZ.
std::string sample_env_evento(std::string_view event);

}  // namespace fiscal::test
