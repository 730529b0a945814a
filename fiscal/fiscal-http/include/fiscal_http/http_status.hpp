#pragma once

#include <string>

namespace fiscal::http {

// "500 Internal Server Error"; a code without a standard reason phrase reads
// "599 <unknown status code>".
std::string http_status_text(long code);

}  // namespace fiscal::http
