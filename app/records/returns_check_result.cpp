/*
 * Reads the answer to a returns check without ever failing, accepting each key with an upper-case
 * or lower-case initial. Counts and texts use slightly different fallbacks between the two
 * spellings, and the item list is reached through the application report.
 */
#include "app/records/returns_check_result.h"

#include <string>

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;

namespace {

// "Name" as "name".
std::string lowerFirst(std::string_view upper) {
  std::string lower(upper);
  // Needs a non-empty key that starts with A to Z: 'R' is 82, and 82 - 65 + 97 = 114 is 'r'.
  lower[0] = char(lower[0] - 'A' + 'a');
  return lower;
}

// "Name" first; "name" when the upper-case key is absent or null.
const Json& eitherCase(const Json& object, std::string_view upper) {
  const Json& value = json_read::member(object, upper);
  if (!value.is_null()) return value;
  return json_read::member(object, lowerFirst(upper));
}

// Upper-case key first; the lower-case one when the first gives no number.
qint64 count(const Json& object, std::string_view upper) {
  // An upper-case value that holds no readable number still lets the lower-case key be tried,
  // whereas eitherCase stops at any upper-case value that is not null.
  if (const auto value = json_read::readIntPayload(object, upper)) return *value;
  return json_read::readIntPayload(object, lowerFirst(upper)).value_or(0);
}

std::optional<QString> text(const Json& object, std::string_view upper) {
  return json_read::asText(eitherCase(object, upper));
}

}  // namespace

ReturnsCheckResult ReturnsCheckResult::fromJson(const Json& reply) {
  ReturnsCheckResult result;
  result.returnedItems = count(reply, "ReturnedItems");
  result.productsApplied = count(reply, "ProductsApplied");
  result.productsFailed = count(reply, "ProductsFailed");
  const Json& application = eitherCase(reply, "Application");
  const Json& items = eitherCase(application, "Items");
  if (!items.is_array()) return result;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    result.applicationItems.append(
        {text(item, "Status"), text(item, "Message"), text(item, "ProductCode")});
  }
  return result;
}
