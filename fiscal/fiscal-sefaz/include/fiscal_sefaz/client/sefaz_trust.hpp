#pragma once

#include <memory>

#include "fiscal_core/result.hpp"
#include "fiscal_http/tls_trust.hpp"

namespace fiscal::sefaz {

// What SEFAZ's servers chain to that the system store lacks, built into the program: the
// ICP-Brasil roots as anchors and the SSL authorities they issued as chain helpers. Read once;
// the SEFAZ clients alone use it.
Result<std::shared_ptr<const http::TlsTrust>> builtin_sefaz_trust();

}  // namespace fiscal::sefaz
