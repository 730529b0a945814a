/*
 * Checks that a product's flag needs a JSON true and that its texts are read leniently.
 */
#include <gtest/gtest.h>

#include "app/records/lc224_product_preview.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(Lc224ProductPreview, OnlyTheLiteralTrueApplies) {
  EXPECT_FALSE(Lc224ProductPreview::fromJson(Json::parse(R"({"applies": 1})")).applies);
  EXPECT_FALSE(Lc224ProductPreview::fromJson(Json::parse(R"({"applies": "true"})")).applies);
  // The numeric product code becomes "123", and the canonical code is taken from its own key, not
  // worked out from the dotted original.
  const auto product = Lc224ProductPreview::fromJson(Json::parse(
      R"({"codProduto": 123, "description": "Arroz", "ncmOriginal": "1006.30.21",
          "ncmCanonical": "10063021", "applies": true, "status": "aplicar"})"));
  EXPECT_TRUE(product.applies);
  EXPECT_EQ(product.codProduto, u"123"_s);
  EXPECT_EQ(product.ncmCanonical, u"10063021"_s);
  EXPECT_EQ(product.status, u"aplicar"_s);
  EXPECT_EQ(Lc224ProductPreview::fromJson(Json::object()).description, QString());
}
