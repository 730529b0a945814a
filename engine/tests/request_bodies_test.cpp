/*
 * Feeds literal JSON texts to the two body decoders and checks the values read or the fault
 * returned. A fault has a kind, Syntax for text that is not one well-formed JSON value and Shape
 * for JSON that does not fit the record, and a description with a position. Most tests walk a
 * table of cases, and a decoded value is read only after ok() has been asserted.
 */
#include "engine/consulta_dfe_body.hpp"
#include "engine/manifestacao_body.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Outcome { Accepted, Syntax, Shape };

// Folds a result into one comparable value. error() is read only once ok() is ruled out, and any
// kind other than Syntax counts as Shape.
Outcome outcome_of(const fiscal::Result<ManifestacaoBody, BodyFault>& result) {
  if (result.ok()) return Outcome::Accepted;
  return result.error().kind == BodyFault::Kind::Syntax ? Outcome::Syntax : Outcome::Shape;
}

// Must stay acceptable by itself and on a single line: other cases append text to it and expect
// the fault to come from that tail, one of them at a fixed line and column.
const std::string kValid = R"({"companyId":7,"accessKey":"k","tpEvento":"210210","nSeqEvento":1})";

TEST(ManifestacaoBody, ReadsEveryField) {
  // Takes the less ordinary values: a negative id, the largest 32-bit unsigned number, escaped
  // quotes, spaces that must survive untrimmed, and an unknown nested field that is skipped.
  auto body = decode_manifestacao_body(
      R"({"companyId":-7,"accessKey":"NFe1","tpEvento":" 210240 ","justification":"sem \"x\" ção",)"
      R"("nSeqEvento":4294967295,"other":{"deep":[1,2,{"a":null}]}})");
  ASSERT_TRUE(body.ok()) << body.error().description;
  EXPECT_EQ(body->company_id, -7);
  EXPECT_EQ(body->access_key, "NFe1");
  EXPECT_EQ(body->tp_evento, " 210240 ");
  EXPECT_EQ(body->justification, "sem \"x\" ção");
  EXPECT_EQ(body->n_seq_evento, 4294967295u);

  auto without = decode_manifestacao_body(kValid);
  ASSERT_TRUE(without.ok());
  EXPECT_FALSE(without->justification.has_value());
  // An explicit null reads the same as a missing justification, and zero is a valid nSeqEvento.
  auto null_justification = decode_manifestacao_body(
      R"({"companyId":7,"accessKey":"k","tpEvento":"210210","justification":null,"nSeqEvento":0})");
  ASSERT_TRUE(null_justification.ok());
  EXPECT_FALSE(null_justification->justification.has_value());
}

TEST(ManifestacaoBody, SyntaxFaultsAndShapeFaultsAreTold) {
  struct Case {
    std::string body;
    Outcome outcome;
  };
  // Starts with a comma and closes the object, so a case supplies just the opening brace and its
  // companyId.
  const std::string tail = R"(,"accessKey":"k","tpEvento":"210210","nSeqEvento":1})";
  // Number cases sit on both sides of the limits: -2147483648 is accepted and -2147483649 is not.
  // 1e2 is refused although it equals 100, since its form is not an integer. Syntax wins where
  // both could apply: a string companyId holding a bad byte is Syntax, and so is nesting 200 deep
  // under an unknown field.
  const Case cases[] = {
      {"", Outcome::Syntax},
      {"   ", Outcome::Syntax},
      {"\xEF\xBB\xBF" + kValid, Outcome::Syntax},  // byte order mark
      {kValid + " x", Outcome::Syntax},
      {kValid + " \r\n\t", Outcome::Accepted},
      {kValid + "{}", Outcome::Syntax},
      {R"({"companyId":7,)", Outcome::Syntax},
      {R"({"companyId":"x)"
       "\xFF"
       R"("})",
       Outcome::Syntax},  // invalid UTF-8
      {R"({"a":)" + std::string(200, '[') + std::string(200, ']') + "}", Outcome::Syntax},
      {R"({"companyId":"12")" + tail, Outcome::Shape},
      {R"({"companyId":12.5)" + tail, Outcome::Shape},
      {R"({"companyId":1e2)" + tail, Outcome::Shape},
      {R"({"companyId":2147483648)" + tail, Outcome::Shape},
      {R"({"companyId":-2147483648)" + tail, Outcome::Accepted},
      {R"({"companyId":-2147483649)" + tail, Outcome::Shape},
      {R"({"companyId":18446744073709551615)" + tail, Outcome::Shape},
      {R"({"companyId":1,"companyId":1)" + tail, Outcome::Shape},
      {R"({"companyId":null)" + tail, Outcome::Shape},
      {R"({"companyId":[1])" + tail, Outcome::Shape},
      {R"({"companyId":1,"accessKey":"k","tpEvento":210210,"nSeqEvento":1})", Outcome::Shape},
      {R"({"companyId":1,"accessKey":"k","tpEvento":"1","nSeqEvento":-1})", Outcome::Shape},
      {R"({"companyId":1,"accessKey":"k","tpEvento":"1","nSeqEvento":4294967296})", Outcome::Shape},
      {R"({"companyId":1,"accessKey":"k","tpEvento":"1"})", Outcome::Shape},
      {R"({"companyId":1,"accessKey":"k","tpEvento":"1","nSeqEvento":0,"justification":5})",
       Outcome::Shape},
      {"12", Outcome::Shape},
      {"null", Outcome::Shape},
      {"[1,\"k\",\"210210\",null,1]", Outcome::Shape},
      {"{}", Outcome::Shape},
  };
  for (const auto& c : cases) {
    auto result = decode_manifestacao_body(c.body);
    EXPECT_EQ(outcome_of(result), c.outcome)
        << c.body << " -> " << (result.ok() ? "accepted" : result.error().description);
  }
}

TEST(ManifestacaoBody, DescriptionsNameRecordFieldAndPosition) {
  struct Case {
    std::string body;
    std::string description;
  };
  // Columns count from 1 and point at the last character read. In the first case the brace is
  // column 1, the key 2 to 12, the colon 13 and "12" 14 to 17, hence 17. A duplicate is reported
  // at the end of the second key, a missing field at the closing brace, naming the first one
  // absent.
  const Case cases[] = {
      {R"({"companyId":"12","accessKey":"k","tpEvento":"1","nSeqEvento":1})",
       "struct ManifestacaoBody, field `companyId`: invalid type: string \"12\", expected i32 "
       "at line 1 column 17"},
      {"{\n  \"companyId\": 2147483648,\n  \"accessKey\": \"k\"\n}",
       "struct ManifestacaoBody, field `companyId`: invalid value: integer `2147483648`, "
       "expected i32 at line 2 column 25"},
      {"{\"companyId\":1,\n\"companyId\":2}",
       "struct ManifestacaoBody: duplicate field `companyId` at line 2 column 11"},
      {R"({"companyId":1})",
       "struct ManifestacaoBody: missing field `accessKey` at line 1 column 15"},
      {"12",
       "struct ManifestacaoBody: invalid type: integer `12`, expected struct "
       "ManifestacaoBody at line 1 column 2"},
  };
  for (const auto& c : cases) {
    auto result = decode_manifestacao_body(c.body);
    ASSERT_FALSE(result.ok()) << c.body;
    EXPECT_EQ(result.error().description, c.description);
  }

  // The newline restarts the column count, so the space is column 1 and the x column 2. A syntax
  // fault carries no record name.
  auto trailing = decode_manifestacao_body(kValid + "\n x");
  ASSERT_FALSE(trailing.ok());
  EXPECT_EQ(trailing.error().description, "trailing characters at line 2 column 2");
  auto broken = decode_manifestacao_body("{\"companyId\":1,\n  ]");
  ASSERT_FALSE(broken.ok());
  EXPECT_TRUE(broken.error().description.ends_with(" at line 2 column 3"))
      << broken.error().description;
}

TEST(ConsultaDfeBody, ObjectOrArrayForm) {
  struct Case {
    std::string body;
    bool accepted;
    std::int32_t company_id;
    std::optional<std::string> kind;
  };
  // The array form is positional: the id, then an optional kind. An extra element is refused
  // there, while an unknown key in an object is ignored. Keys are case-sensitive.
  const Case cases[] = {
      {R"({"companyId":3})", true, 3, std::nullopt},
      {R"({"companyId":3,"distributionKind":"CTe","x":[1]})", true, 3, "CTe"},
      {R"({"companyId":3,"distributionKind":null})", true, 3, std::nullopt},
      {R"([3])", true, 3, std::nullopt},
      {R"([3,"nfe"])", true, 3, "nfe"},
      {R"([3,"nfe",1])", false, 0, std::nullopt},
      {R"([])", false, 0, std::nullopt},
      {R"({"CompanyId":3})", false, 0, std::nullopt},
      {R"({"companyId":3,"distributionKind":1})", false, 0, std::nullopt},
      {R"({"companyId":3,"distributionKind":"a","distributionKind":"b"})", false, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    auto body = decode_consulta_dfe_body(c.body);
    ASSERT_EQ(body.ok(), c.accepted) << c.body;
    // A refused case has no body to read, so its placeholder id of 0 is never compared.
    if (!c.accepted) {
      EXPECT_EQ(body.error().kind, BodyFault::Kind::Shape);
      EXPECT_TRUE(body.error().description.starts_with("struct ConsultaDfeBody"));
      continue;
    }
    EXPECT_EQ(body->company_id, c.company_id);
    EXPECT_EQ(body->distribution_kind, c.kind);
  }
}

}  // namespace
}  // namespace engine
