/*
 * Reads four independent lists of filter choices from one object and never fails. A list that is
 * absent or of another kind comes out empty without affecting the others.
 */
#include "app/records/product_filter_options.h"

#include <string_view>

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;

namespace {

ProductFilterOption optionOf(const Json& object) {
  return {json_read::textField(object, "id"), json_read::textField(object, "description")};
}

QList<ProductFilterOption> optionList(const Json& object, std::string_view key) {
  QList<ProductFilterOption> options;
  const Json& list = json_read::member(object, key);
  if (!list.is_array()) return options;
  for (const Json& element : list) {
    if (!element.is_object()) continue;
    ProductFilterOption option = optionOf(element);
    // The id is tested after its conversion to text, so a missing, null or empty id drops the
    // option, while an empty description does not.
    if (!option.id.isEmpty()) options.append(std::move(option));
  }
  return options;
}

}  // namespace

ProductFilterOptionsData ProductFilterOptionsData::fromJson(const Json& object) {
  return {optionList(object, "groups"), optionList(object, "subgroups"),
          optionList(object, "departments"), optionList(object, "sections")};
}
