#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// The largest NF-e a body limit lets through: copies of the document's first item added before
// its totals while they fit. Made from the 41-item fixture, it is a real document of many items.
inline std::string largest_nfe_document(std::string xml, std::size_t limit) {
  const std::size_t det = xml.find("<det ");
  const std::string item = xml.substr(det, xml.find("</det>", det) + 6 - det);
  std::string items;
  while (xml.size() + items.size() + item.size() <= limit) items += item;
  return xml.insert(xml.find("<total>"), items);
}

}  // namespace test_support
