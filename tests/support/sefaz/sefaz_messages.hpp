#pragma once

#include <string>
#include <string_view>

namespace test_support {

// A reply payload as SEFAZ sends it: a SOAP 1.2 envelope around nfeResultMsg of the service.
inline std::string soap_reply(std::string_view wrapper_service, std::string_view payload) {
  std::string reply =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/";
  reply.append(wrapper_service).append("\">").append(payload);
  return reply.append("</nfeResultMsg></soap:Body></soap:Envelope>");
}

// The first element that starts with `open` up to the first `close` after it, or "".
inline std::string cut_element(std::string_view text, std::string_view open,
                               std::string_view close) {
  const auto start = text.find(open);
  const auto end = text.find(close, start);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return std::string(text.substr(start, end + close.size() - start));
}

}  // namespace test_support
