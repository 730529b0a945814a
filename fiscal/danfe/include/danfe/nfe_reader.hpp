#pragma once

#include "danfe/model.hpp"
#include "danfe/terminated_text.hpp"
#include "fiscal_core/result.hpp"

namespace danfe {

// Reads an NF-e (root NFe, or NFe as a child of the root such as nfeProc) into the model. The
// only failures are those the DANFE cannot be drawn without, each a Portuguese text.
fiscal::Result<DanfeModel, std::string> parse_nfe_for_danfe(TerminatedText xml);

}  // namespace danfe
