#pragma once

#include <string>

#include "danfe/terminated_text.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

// The one-page A4 DANFE of an NF-e XML document, as PDF bytes, or the Portuguese text of why it
// cannot be drawn. The text is read as UTF-8, each invalid sequence as U+FFFD. Pure: no I/O, no
// shared state; safe on any number of threads.
fiscal::Result<std::string, std::string> render_danfe_pdf(TerminatedText xml);

}  // namespace danfe
