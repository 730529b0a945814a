/*
 * Checks the JSON layer from bytes to typed values and back: decoding, the tolerant readers, the
 * strict readers, encoding and lists of objects. Tolerant readers turn unusable input into zero or
 * none, while strict ones return a failure of kind Format. One table runs the same inputs through
 * six tolerant readers, because they differ in small ways that callers can depend on. Most cases
 * get their values through the decoder, so a decoding fault shows up in many of them at once.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// text that does not decode is reported and read on as null.
Json parsed(const char* text) {
  auto value = json_read::decode(QByteArray(text));
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : Json();
}

constexpr std::optional<qint64> none = std::nullopt;

}  // namespace

// The same inputs through every tolerant reader: integers and reals are told apart, texts are
// read as whole decimal numbers with blanks allowed.
TEST(JsonRead, EachReaderOverTheSameInputs) {
  // The columns part on reals: 12.0 is 0 or none for the readers that want an integer, and 12 for
  // jsonInt and readIntPayload, which cut toward zero, so -7.9 gives -7. Among texts, only the
  // double reader takes an exponent or a decimal comma.
  const struct {
    const char* json;
    qint64 pricingInt;
    qint64 jsonInt;
    std::optional<qint64> nullableInt;
    std::optional<qint64> intPayload;
    std::optional<qint64> spedInt;
    double pricingDouble;
  } cases[] = {
      {"12", 12, 12, 12, 12, 12, 12.0},
      {"12.0", 0, 12, none, 12, none, 12.0},
      {R"("12")", 12, 12, 12, 12, 12, 12.0},
      {R"(" 12 ")", 12, 12, 12, 12, 12, 12.0},
      {"12.5", 0, 12, none, 12, none, 12.5},
      {"-7.9", 0, -7, none, -7, none, -7.9},
      {"true", 0, 0, none, none, none, 0.0},
      {"null", 0, 0, none, none, none, 0.0},
      {R"("abc")", 0, 0, none, none, none, 0.0},
      {R"("+5")", 5, 5, 5, 5, 5, 5.0},
      {R"("-5")", -5, -5, -5, -5, -5, -5.0},
      {R"("1e3")", 0, 0, none, none, none, 1000.0},
      {R"("12,5")", 0, 0, none, none, none, 12.5},
      {R"("")", 0, 0, none, none, none, 0.0},
      {"[1]", 0, 0, none, none, none, 0.0},
      {"-3", -3, -3, -3, -3, -3, -3.0},
  };
  for (const auto& c : cases) {
    const Json value = parsed(c.json);
    // A braced pair led by a string builds an object, here {"v": value}, for the two readers that
    // look up a key themselves.
    const Json object = Json{{"v", value}};
    EXPECT_EQ(json_read::readPricingInt(value), c.pricingInt) << c.json;
    EXPECT_EQ(json_read::jsonInt(object, {"v"}), c.jsonInt) << c.json;
    EXPECT_EQ(json_read::readNullableInt(value), c.nullableInt) << c.json;
    EXPECT_EQ(json_read::readIntPayload(object, "v"), c.intPayload) << c.json;
    EXPECT_EQ(json_read::spedNullableInt(value), c.spedInt) << c.json;
    EXPECT_DOUBLE_EQ(json_read::readPricingDouble(value), c.pricingDouble) << c.json;
  }
}

TEST(JsonRead, AbsentKeysReadAsNone) {
  const Json object = parsed(R"({"other": 1})");
  EXPECT_EQ(json_read::readPricingInt(json_read::member(object, "v")), 0);
  EXPECT_EQ(json_read::readNullableInt(json_read::member(object, "v")), none);
  EXPECT_EQ(json_read::readIntPayload(object, "v"), none);
  EXPECT_EQ(json_read::jsonInt(object, {"v"}), 0);
  // Looking up a key in something that is not an object gives null instead of failing.
  EXPECT_TRUE(json_read::member(parsed("[1]"), "v").is_null());
}

TEST(JsonRead, JsonIntTriesTheKeysInOrder) {
  EXPECT_EQ(json_read::jsonInt(parsed(R"({"ProductsApplied": "7"})"),
                               {"productsApplied", "ProductsApplied"}),
            7);
  EXPECT_EQ(json_read::jsonInt(parsed(R"({"ProductsApplied": 7.9})"),
                               {"productsApplied", "ProductsApplied"}),
            7);
  // A key that is present but unreadable does not end the search: "abc" is passed over and the
  // next key gives 3.
  EXPECT_EQ(json_read::jsonInt(parsed(R"({"productsApplied": "abc", "ProductsApplied": 3})"),
                               {"productsApplied", "ProductsApplied"}),
            3);
  // With both keys readable, the first one listed wins.
  EXPECT_EQ(json_read::jsonInt(parsed(R"({"a": 2, "b": 3})"), {"a", "b"}), 2);
}

TEST(JsonRead, LargeNumbers) {
  // The largest signed 64-bit value must come through exactly; a detour through double would round
  // it.
  EXPECT_EQ(json_read::readPricingInt(parsed("9223372036854775807")), 9223372036854775807);
  EXPECT_EQ(json_read::readPricingInt(parsed("18446744073709551615")), 0);  // beyond 64 bits
  EXPECT_EQ(json_read::readNullableInt(parsed(R"("99999999999999999999")")), none);
  // A real far outside the 64-bit range must be caught before the conversion, which would be
  // undefined in C++.
  EXPECT_EQ(json_read::jsonInt(parsed(R"({"v": 1e300})"), {"v"}), 0);
}

TEST(JsonRead, StrictReadersRefuseAnotherKind) {
  const Json object = parsed(R"({"t": "x", "n": 3, "r": 12.0, "b": true, "z": null})");
  EXPECT_EQ(*json_read::textOrAbsent(object, "t"), u"x"_s);
  // Null counts as absent, so the fallback is used just as for a missing key.
  EXPECT_EQ(*json_read::textOrAbsent(object, "z", u"d"_s), u"d"_s);
  EXPECT_EQ(*json_read::textOrAbsent(object, "missing", u"d"_s), u"d"_s);
  EXPECT_FALSE(json_read::textOrAbsent(object, "n").ok());
  EXPECT_EQ(*json_read::intOrAbsent(object, "n"), 3);
  EXPECT_EQ(*json_read::intOrAbsent(object, "missing", 9), 9);
  // A real is refused even when it is whole: 12.0 is not an integer to the strict reader.
  EXPECT_FALSE(json_read::intOrAbsent(object, "r").ok());
  EXPECT_FALSE(json_read::intOrAbsent(object, "t").ok());
  EXPECT_TRUE(*json_read::boolOrAbsent(object, "b"));
  EXPECT_FALSE(*json_read::boolOrAbsent(object, "z"));
  EXPECT_FALSE(json_read::boolOrAbsent(object, "t").ok());
  const auto failure = json_read::textOrAbsent(object, "n").failure();
  // A format failure: it reads as "FormatException: " and its message.
  EXPECT_EQ(failure.kind, Failure::Kind::Format) << failure.message.toStdString();
}

TEST(JsonRead, DecodeGivesTheParsersOwnMessage) {
  // The inputs cover an empty text, an unclosed object, a bare word, text after a complete value,
  // a trailing comma and an unknown escape.
  for (const char* bad : {"", "{", "abc", R"({"a":1} x)", "[1,]", "\"\\x\""}) {
    const auto decoded = json_read::decode(QByteArray(bad));
    ASSERT_FALSE(decoded.ok()) << bad;
    // A format failure, whose message is the parser's words without its own prefix.
    const Failure& failure = decoded.failure();
    EXPECT_EQ(failure.kind, Failure::Kind::Format) << failure.message.toStdString();
    EXPECT_FALSE(failure.message.contains(u"[json.exception"_s)) << failure.message.toStdString();
  }
  EXPECT_TRUE(json_read::decode(QByteArray("  {\"a\": [1, 2.5, \"x\"]}  ")).ok());
}

TEST(JsonRead, EncodeKeepsKeyOrderAndReplacesBrokenText) {
  Json object = Json::object();
  object["z"] = 1;
  object["a"] = "ç";
  // A lone 0xFF byte is never valid UTF-8. The encoder must replace it with U+FFFD, the bytes EF
  // BF BD, and not throw.
  object["m"] = std::string("\xff", 1);
  EXPECT_EQ(json_read::encode(object), QByteArray("{\"z\":1,\"a\":\"ç\",\"m\":\"\xef\xbf\xbd\"}"));
}

TEST(JsonRead, ObjectListsReadTheirObjectsAndWhatIsNoListByPolicy) {
  using json_read::ListPolicy;
  using json_read::objectList;
  // Its fromJson returns the item itself, so reading cannot fail and objectList gives a plain
  // list.
  struct Item {
    QString id;
    static Item fromJson(const json_read::Json& object) {
      return {json_read::textField(object, "id")};
    }
  };
  // Its fromJson returns a Result, so objectList wraps the whole list in a Result too.
  struct Counted {
    qint64 count;
    static Result<Counted> fromJson(const json_read::Json& object) {
      const Result<qint64> count = json_read::intOrAbsent(object, "count");
      if (!count) return count.failure();
      return Counted{*count};
    }
  };
  const auto ids = [](const QList<Item>& items) {
    QStringList texts;
    for (const Item& item : items) texts << item.id;
    return texts;
  };

  // Of the six elements only the two objects are kept; the number, null, text and inner list are
  // skipped without a failure.
  const json_read::Json mixed = parsed(R"([{"id": "a"}, 3, null, "x", [], {"id": "b"}])");
  EXPECT_EQ(ids(objectList<Item>(mixed)), (QStringList{u"a"_s, u"b"_s}));
  EXPECT_EQ(objectList(mixed).size(), 2);
  // The third input is a text that happens to contain brackets, which does not make it a list.
  for (const char* notAList : {R"({"id": "a"})", "null", R"("[]")", "7"}) {
    EXPECT_TRUE(objectList<Item>(parsed(notAList)).isEmpty()) << notAList;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_FALSE((objectList<Item, ListPolicy::NoneIfNotAList>(parsed(notAList)))) << notAList;
    const Result<std::optional<QList<Counted>>> counted =
        objectList<Counted, ListPolicy::NoneIfNotAList>(parsed(notAList));
    // The outer Result says that nothing failed; the optional inside it is empty because there was
    // no list.
    ASSERT_TRUE(counted) << notAList;
    EXPECT_FALSE(*counted) << notAList;
  }
  // An empty list is a list: it replaces what was there.
  const auto empty = objectList<Item, ListPolicy::NoneIfNotAList>(parsed("[]"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());

  // The bare 1 is skipped, while {} is an object without the key and reads as 0, so two items
  // remain.
  const Result<QList<Counted>> counted = objectList<Counted>(parsed(R"([{"count": 2}, 1, {}])"));
  ASSERT_TRUE(counted);
  ASSERT_EQ(counted->size(), 2);
  EXPECT_EQ((*counted)[0].count, 2);
  EXPECT_EQ((*counted)[1].count, 0);
  // One unreadable object refuses the whole list: the good entries on either side of it are not
  // handed back as a shorter list.
  const Result<QList<Counted>> unreadable =
      objectList<Counted>(parsed(R"([{"count": 2}, {"count": "dois"}, {"count": 3}])"));
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.failure().kind, Failure::Kind::Format);
}
