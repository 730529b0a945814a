/*
 * Turns the JSON of a preview answer into a reply whose three counts are filled in even when the
 * backend left them out. The products are read first because the fallbacks are computed from them,
 * and a badly typed list or count ends the reading with a failure.
 */
#include "app/records/lc224_preview_reply.h"

#include <algorithm>

#include "app/helpers/json_read.h"

using Json = nlohmann::ordered_json;

namespace {

// A count the reply may leave out (absent or null): none then, the integer, or a failure for
// any other kind.
Result<std::optional<qint64>> optionalCount(const Json& object, std::string_view key) {
  // The null test comes first because intOrAbsent also succeeds on an absent key, which would then
  // look like a count that was sent.
  if (json_read::member(object, key).is_null()) return std::optional<qint64>();
  const Result<qint64> count = json_read::intOrAbsent(object, key);
  if (!count) return count.failure();
  return std::optional<qint64>(*count);
}

}  // namespace

Result<Lc224PreviewReply> Lc224PreviewReply::fromJson(const Json& object) {
  Lc224PreviewReply reply;
  const Json& products = json_read::member(object, "products");
  if (!products.is_null() && !products.is_array())
    return Failure::format(QStringLiteral("O campo \"products\" deveria ser uma lista."));
  reply.products = json_read::objectList<Lc224ProductPreview>(products);

  const auto total = optionalCount(object, "total");
  if (!total) return total.failure();
  const auto correct = optionalCount(object, "correct");
  if (!correct) return correct.failure();
  const auto exceptions = optionalCount(object, "exceptions");
  if (!exceptions) return exceptions.failure();

  reply.total = total->value_or(reply.products.size());
  reply.correct = correct->value_or(
      std::count_if(reply.products.cbegin(), reply.products.cend(),
                    [](const Lc224ProductPreview& product) { return product.applies; }));
  // With 5 products of which 3 apply and no counts sent, this gives 5 - 3 = 2; a sent total of 10
  // over the same list gives 7.
  reply.exceptions = exceptions->value_or(reply.total - reply.correct);
  reply.fingerprint = json_read::asText(json_read::member(object, "fingerprint"));
  return reply;
}
