#include "fiscal_http/url.hpp"

namespace fiscal::http {

std::string_view without_trailing_slashes(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return url;
}

}  // namespace fiscal::http
