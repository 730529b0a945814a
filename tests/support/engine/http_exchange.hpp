#pragma once

#include <boost/beast/http.hpp>
#include <string>

namespace test_support {

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// Sends `raw` as it stands to 127.0.0.1:port and reads one response (a HEAD response when
// `head` is set). Fails the test's expectations by throwing on I/O errors.
HttpResponse exchange_raw(unsigned short port, const std::string& raw, bool head = false);

// A request with Connection: close, built from its parts.
HttpResponse http_request(unsigned short port, const std::string& method, const std::string& target,
                          const std::string& body = {}, const std::string& extra_headers = {});

}  // namespace test_support
