/*
 * Checks the text given to JSON values read as text, and the digits chosen for reals. The table
 * decodes real JSON first, so it also depends on the decoder telling 12 from 12.0. The second case
 * calls the real formatter directly with values that are awkward in binary.
 */
#include <gtest/gtest.h>

#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(TextForm, OfEachKindOfValue) {
  const struct {
    const char* json;
    QString text;
  } cases[] = {
      {"12", u"12"_s},
      {"-3", u"-3"_s},
      {"0", u"0"_s},
      {"12.0", u"12.0"_s},
      {"12.5", u"12.5"_s},
      {"-0.5", u"-0.5"_s},
      {"0.000001", u"0.000001"_s},
      {"1e-7", u"1e-7"_s},
      {"1.5e-7", u"1.5e-7"_s},
      {"1e21", u"1e+21"_s},
      {"123456789012345680000.0", u"123456789012345680000.0"_s},
      {"0.1", u"0.1"_s},
      {"100.25", u"100.25"_s},
      {"18446744073709551615", u"18446744073709551615"_s},
      {"true", u"true"_s},
      {"false", u"false"_s},
      {"null", u"null"_s},
      {R"("  texto  ")", u"  texto  "_s},
      {R"("São Paulo")", u"São Paulo"_s},
      {R"([1, "a", null, 2.0])", u"[1, a, null, 2.0]"_s},
      {"[]", u"[]"_s},
      {R"({"a": 1, "b": [true], "c": {"d": "e"}})", u"{a: 1, b: [true], c: {d: e}}"_s},
      {"{}", u"{}"_s},
  };
  for (const auto& c : cases) {
    const auto value = json_read::decode(QByteArray(c.json));
    ASSERT_TRUE(value.ok()) << c.json;
    EXPECT_EQ(textForm(*value), c.text) << c.json;
  }
}

TEST(TextForm, RealsKeepEnoughDigitsToReadBack) {
  // The comparison is exact on purpose: the text must lead back to the same double, not to a near
  // one. The values fall on both sides of the switch to exponent form.
  for (double value : {0.1 + 0.2, 1.0 / 3.0, 2.5e-6, 9.999999e20, 1e22, -123.456}) {
    const QString text = realText(value);
    EXPECT_EQ(text.toDouble(), value) << text.toStdString();
  }
  EXPECT_EQ(realText(0.30000000000000004), u"0.30000000000000004"_s);
  EXPECT_EQ(realText(-0.0), u"-0.0"_s);
}
