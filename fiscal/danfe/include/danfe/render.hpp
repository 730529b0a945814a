#pragma once

#include <string>
#include <string_view>

#include "danfe/expected.hpp"

namespace danfe {

// The one-page A4 DANFE of an NF-e XML document (UTF-8 text), as PDF bytes, or the Portuguese
// text of why it cannot be drawn. Pure: no I/O, no shared state; safe on any number of threads.
Expected<std::string> render_danfe_pdf(std::string_view xml);

}  // namespace danfe
