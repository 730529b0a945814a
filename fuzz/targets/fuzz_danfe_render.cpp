// The whole DANFE: the NF-e reader and the page drawn from what it read. What comes out is a PDF
// or a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "danfe/render.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A string, as the engine hands over: any bytes, those that are not UTF-8 and NULs among them.
  const std::string xml(reinterpret_cast<const char*>(data), size);
  const auto pdf = danfe::render_danfe_pdf(xml);
  if (pdf)
    FUZZ_CHECK(pdf.value().starts_with("%PDF-"));
  else
    FUZZ_CHECK(!pdf.error().empty());
  return 0;
}
