/*
 * Pins how the two ICMS lists, CFOP groupings and CST/CSOSN pairs, are read, normalised and
 * written. The helpers reduce a parse result to a plain list or a message, so that a case is one
 * text and one expectation. The tests start with single codes and profiles, go on to both readers
 * and their failures, then to the writers, and end by feeding written text back to the readers.
 * Where dump() texts are compared, the member order counts as well as the values.
 */
#include <gtest/gtest.h>

#include "app/api/failure_texts/failure_text.h"
#include "app/helpers/json_read.h"
#include "app/state/settings/icms_rules.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Literals are decoded as UTF-8 because some cases use accented keys.
QString rulesText(const char* text) {
  return QString::fromUtf8(text);
}

// Uses EXPECT, since gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failure the message is recorded and a null Json comes back, so the test goes on.
Json rulesOf(const char* text) {
  const auto rules = parseIcmsCfopRulesJson(rulesText(text));
  EXPECT_TRUE(rules.ok()) << text << ": "
                          << (rules ? "" : failureText(rules.failure()).toStdString());
  return rules ? *rules : Json();
}

// A text that reads without failure gives an empty string, which then shows up as a mismatch with
// the expected message.
QString cfopFailure(const char* text) {
  const auto rules = parseIcmsCfopRulesJson(rulesText(text));
  return rules ? QString() : failureText(rules.failure());
}

QString pairFailure(const char* text) {
  const auto pairs = parseIcmsCstCsosnMappingsJson(rulesText(text));
  return pairs ? QString() : failureText(pairs.failure());
}

// Gives a QStringList the same shape as a rule's "csts", so the two can be compared directly.
Json list(const QStringList& texts) {
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(text.toStdString());
  return array;
}

}  // namespace

TEST(IcmsCstHelpers, NormaliseSplitAndProfiles) {
  // Everything but digits is dropped, then the code is padded on the left to three: " 1 - 0 "
  // becomes "10", then "010". More than three digits, or none, give an empty string.
  EXPECT_EQ(normalizeCstText(u"60"_s), u"060"_s);
  EXPECT_EQ(normalizeCstText(u"5"_s), u"005"_s);
  EXPECT_EQ(normalizeCstText(u" 1 - 0 "_s), u"010"_s);
  EXPECT_EQ(normalizeCstText(u"0600"_s), QString());
  EXPECT_EQ(normalizeCstText(u"abc"_s), QString());

  // Commas, semicolons, blanks, tabs and line breaks all separate codes. Empty pieces vanish, but
  // a repeated code stays: 060 comes out twice.
  EXPECT_EQ(splitCsts(u" 060,, 051 ;010\t030\n060 "_s),
            (QStringList{u"060"_s, u"051"_s, u"010"_s, u"030"_s, u"060"_s}));
  // Joining does not pad: the number 60 stays "60". A single text is given back as it is, and null
  // gives an empty string.
  EXPECT_EQ(cstsText(Json::parse(R"([60, "040"])")), u"60, 040"_s);
  EXPECT_EQ(cstsText(Json("010")), u"010"_s);
  EXPECT_EQ(cstsText(Json()), QString());

  // Case and outer blanks are forgiven; an unknown operation falls back to V.
  EXPECT_EQ(validIcmsOperation(u" c "_s), u"C"_s);
  EXPECT_EQ(validIcmsOperation(u"X"_s), u"V"_s);
  EXPECT_EQ(validIcmsCstProfile(u" ST "_s), u"st"_s);
  // Only the short profile keys count here, so this longer name falls back to normal.
  // resolveIcmsCstProfile below is the one that understands written-out names.
  EXPECT_EQ(validIcmsCstProfile(u"substituicao_tributaria"_s), u"normal"_s);
  EXPECT_EQ(validIcmsCstProfile(std::nullopt), u"normal"_s);
  // A custom profile has no codes of its own, which is why a custom rule has to bring its CSTs. An
  // unknown profile gets as many codes as the normal one, 13.
  EXPECT_EQ(cstsForProfile(u"custom"_s), QStringList());
  EXPECT_EQ(cstsForProfile(u"st"_s).size(), 8);
  EXPECT_EQ(cstsForProfile(u"other"_s).size(), 13);

  // The codes are padded before the lookup: 10 and 60 are both st codes, while 10 with 00 takes
  // one from each list and so is custom. No codes at all means normal.
  EXPECT_EQ(profileForCsts({}), u"normal"_s);
  EXPECT_EQ(profileForCsts({u"10"_s, u"60"_s}), u"st"_s);
  EXPECT_EQ(profileForCsts({u"10"_s, u"00"_s}), u"custom"_s);
  // A recognised name wins over the codes: "normais" stays normal although 060 is an st code.
  // Without a name the codes decide, and 000 with 060 is a mix.
  EXPECT_EQ(resolveIcmsCstProfile(u"Substituicao Tributaria"_s, {}), u"st"_s);
  EXPECT_EQ(resolveIcmsCstProfile(u"personalizado"_s, u"000"_s), u"custom"_s);
  EXPECT_EQ(resolveIcmsCstProfile(u"normais"_s, u"060"_s), u"normal"_s);
  EXPECT_EQ(resolveIcmsCstProfile(std::nullopt, u"000; 060"_s), u"custom"_s);
}

TEST(IcmsCfopRulesReader, ShapesAndProfiles) {
  const char* rule = R"({"TIPO":"V","cfop":{"cfop_estadual":"5102","cfop_interestadual":"6102"}})";
  // The same rule is read as a bare list and wrapped in "agrupamentos"; both must give one result.
  // Its nested, differently spelled CFOP keys come out flat.
  const Json bare = rulesOf((u"["_s + QString::fromUtf8(rule) + u"]"_s).toUtf8().constData());
  EXPECT_EQ(
      bare,
      rulesOf((u"{\"agrupamentos\":["_s + QString::fromUtf8(rule) + u"]}"_s).toUtf8().constData()));
  ASSERT_EQ(bare.size(), 1u);
  // With neither profile nor CSTs the rule becomes normal and is filled with that profile's 13
  // codes. Dumping both sides cancels the literal's line breaks but keeps the order of members.
  EXPECT_EQ(bare[0].dump(), Json::parse(R"({"tipo":"V","cfopEstadual":"5102",
      "cfopInterestadual":"6102","grupoCst":"normal","csts":["000","020","040","041","050",
      "051","090","101","102","103","300","400","900"]})")
                                .dump());

  // An "st" profile takes its whole list whatever CSTs were given.
  EXPECT_EQ(rulesOf(R"([{"tipo":"C","cfopEstadual":"1403","cfopInterestadual":"2403",
      "grupoCst":"st","CSTs":[{"CST":"000"}]}])")[0]["csts"],
            list(stIcmsCsts()));
  // Without a profile the CSTs decide: 10 and 60 are st codes once padded...
  EXPECT_EQ(rulesOf(R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2",
      "csts":["10","60"]}])")[0]["grupoCst"],
            "st");
  // ...while 10 and 00 mix both lists and are kept exactly as written.
  const Json custom = rulesOf(R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2",
      "cst":[{"cst":" 10 "},"00",null,""]}])")[0];
  EXPECT_EQ(custom["grupoCst"], "custom");
  // Codes are trimmed but not padded here: " 10 " gives "10", not "010", since padding serves the
  // choice of profile alone. The null and the empty text drop out.
  EXPECT_EQ(custom["csts"], Json::parse(R"(["10","00"])"));
  // A CST text instead of a list names no CSTs: the rule is a normal one.
  EXPECT_EQ(rulesOf(R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2",
      "cst":"060"}])")[0]["grupoCst"],
            "normal");
  // The reader accepts this further key spelling and the written-out profile name.
  EXPECT_EQ(rulesOf(R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2",
      "grupo_cst":"Substituicao Tributaria"}])")[0]["grupoCst"],
            "st");
  // An unknown profile name is ignored and the CSTs decide: 000 is a normal code and 060 an st
  // one, hence custom.
  EXPECT_EQ(rulesOf(R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2",
      "grupoCst":"qualquer","CSTs":["000","060"]}])")[0]["grupoCst"],
            "custom");
  // The operation is carried as given, the direction only when not blank, either spelling.
  const Json carried = rulesOf(R"([
      {"tipo":" Z ","cfopEstadual":1102,"cfopInterestadual":"2102","direcao":"   "},
      {"tipo":"V","cfopEstadual":"5102","cfopInterestadual":"6102","direção":" saida "}])");
  // The reader trims the operation but does not replace an unknown one, whereas validIcmsOperation
  // would turn Z into V. A CFOP given as a number becomes text.
  EXPECT_EQ(carried[0]["tipo"], "Z");
  EXPECT_EQ(carried[0]["cfopEstadual"], "1102");
  EXPECT_FALSE(carried[0].contains("direcao"));
  EXPECT_EQ(carried[1]["direcao"], "saida");
  // Elements that are not objects are skipped.
  EXPECT_EQ(rulesOf(R"([1, "x", {"tipo":"V","cfopEstadual":"5","cfopInterestadual":"6"}])").size(),
            1u);
}

TEST(IcmsCfopRulesReader, Failures) {
  struct Case {
    const char* text;
    QString message;
  };
  // Three messages are covered: the text holds no list under a known key, a grouping lacks a part,
  // or no grouping is left. The "personalizado" case fails because a custom profile has no default
  // codes. A list of numbers ends like an empty one, since elements that are not objects are
  // skipped first.
  const Case cases[] = {
      {R"({"regras": []})", u"FormatException: informe uma lista de agrupamentos"_s},
      {R"("texto")", u"FormatException: informe uma lista de agrupamentos"_s},
      {R"([{"tipo":"V","cfopEstadual":"5","cfopInterestadual":"6","grupoCst":"personalizado"}])",
       u"FormatException: cada agrupamento precisa de tipo, CFOPs e CSTs"_s},
      // With a "cfop" object the element's own CFOP members are not read.
      {R"([{"tipo":"V","cfop":{},"cfopEstadual":"5","cfopInterestadual":"6"}])",
       u"FormatException: cada agrupamento precisa de tipo, CFOPs e CSTs"_s},
      {R"([{"cfopEstadual":"5","cfopInterestadual":"6"}])",
       u"FormatException: cada agrupamento precisa de tipo, CFOPs e CSTs"_s},
      {R"([])", u"FormatException: nenhum agrupamento valido foi informado"_s},
      {R"([1, 2])", u"FormatException: nenhum agrupamento valido foi informado"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(cfopFailure(c.text), c.message) << c.text;
  // Not JSON: the parser's own words after the same prefix.
  EXPECT_TRUE(cfopFailure("{agrupamentos").startsWith(u"FormatException: "_s));
  // The prefix is 17 characters long, so more than 20 means that text from the parser follows it.
  EXPECT_GT(cfopFailure("{agrupamentos").size(), 20);
}

TEST(IcmsCstCsosnReader, ShapesAndFailures) {
  // Codes are reduced to digits and padded: "5.0.0" gives 500 and "0" gives 000. "description" and
  // "label" both feed "descricao", trimmed, and a missing one becomes an empty text. The 7 is
  // skipped, and the two pairs with equal codes both stay.
  const auto pairs = parseIcmsCstCsosnMappingsJson(
      uR"({"pares":[{"CST":60,"CSOSN":"5.0.0"},{"cst":"0","csosn":"102","description":" x "},
          {"cst":"0","csosn":"102","label":"y"}, 7]})"_s);
  ASSERT_TRUE(pairs.ok());
  EXPECT_EQ(
      pairs->dump(),
      R"([{"cst":"060","csosn":"500","descricao":""},{"cst":"000","csosn":"102","descricao":"x"},{"cst":"000","csosn":"102","descricao":"y"}])");
  // "mappings" is another accepted wrapper key, and single-digit numbers will do because of the
  // padding.
  EXPECT_TRUE(parseIcmsCstCsosnMappingsJson(uR"({"mappings":[{"cst":1,"csosn":2}]})"_s).ok());

  struct Case {
    const char* text;
    QString message;
  };
  // A four-digit CST normalises to nothing, so it fails with the same message as a missing one.
  const Case cases[] = {
      {R"({"lista":[{"cst":"000","csosn":"102"}]})",
       u"FormatException: informe uma lista de pares CST/CSOSN"_s},
      {R"(12)", u"FormatException: informe uma lista de pares CST/CSOSN"_s},
      {R"([{"cst":"0000","csosn":"102"}])",
       u"FormatException: cada par precisa de CST e CSOSN com 3 digitos"_s},
      {R"([{"csosn":"102"}])", u"FormatException: cada par precisa de CST e CSOSN com 3 digitos"_s},
      {R"([])", u"FormatException: cadastre pelo menos um par CST/CSOSN"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(pairFailure(c.text), c.message) << c.text;
  EXPECT_TRUE(pairFailure("[").startsWith(u"FormatException: "_s));
}

TEST(IcmsWriters, LayoutAndLeniency) {
  // The writer is lenient where the reader fails: a missing interstate CFOP is written as an empty
  // text, and a rule without CSTs gets an empty list, not the normal codes. Operation and
  // direction keep their blanks. Only the profile is normalised, by its short key, so the long
  // name becomes normal.
  const Json rules = Json::parse(R"([
      {"tipo":" v ","cfopEstadual":"5102","grupoCst":" ST ","csts":["060"],"direcao":" ida "},
      {"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2","grupoCst":"substituicao_tributaria"},
      "skipped"])");
  EXPECT_EQ(icmsCfopRulesToJsonText(rules),
            uR"({
  "agrupamentos": [
    {
      "TIPO": " v ",
      "cfop": {
        "cfop_estadual": "5102",
        "cfop_interestadual": ""
      },
      "grupoCst": "st",
      "CSTs": [
        {
          "CST": "060"
        }
      ],
      "direcao": " ida "
    },
    {
      "TIPO": "C",
      "cfop": {
        "cfop_estadual": "1",
        "cfop_interestadual": "2"
      },
      "grupoCst": "normal",
      "CSTs": []
    }
  ]
})"_s);
  const QString empty = icmsCfopRulesToJsonText(Json::array());
  EXPECT_EQ(empty, u"{\n  \"agrupamentos\": []\n}"_s);
  // Writing an empty list gives valid JSON that the reader still refuses, so the round trip holds
  // only for lists with at least one rule.
  EXPECT_EQ(cfopFailure(empty.toUtf8().constData()),
            u"FormatException: nenhum agrupamento valido foi informado"_s);

  // Pairs whose CST does not normalise, here "" and "0600", are left out without a failure, while
  // 60 is padded. The description keeps its blanks, its quotes are escaped and the accented letter
  // is written as itself.
  EXPECT_EQ(icmsCstCsosnMappingsToJsonText(Json::parse(
                R"([{"cst":"","csosn":"102"},{"cst":"0600","csosn":"102"},{"cst":60,"csosn":"500",
                    "descricao":" Retido é \"ST\" "}])")),
            uR"([
  {
    "cst": "060",
    "csosn": "500",
    "descricao": " Retido é \"ST\" "
  }
])"_s);
  EXPECT_EQ(icmsCstCsosnMappingsToJsonText(Json::parse(R"([{"cst":""}])")), u"[]"_s);
}

TEST(IcmsCodecs, ReadWriteReadGivesTheSameList) {
  // One text for each profile: normal filled in by the reader, custom with a direction, and st in
  // the nested layout.
  const char* cfopTexts[] = {
      R"([{"tipo":"V","cfopEstadual":"5102","cfopInterestadual":"6102"}])",
      R"([{"tipo":"C","cfopEstadual":"1","cfopInterestadual":"2","csts":["10","00"],
          "direcao":"entrada"}])",
      R"({"agrupamentos":[{"TIPO":"A","cfop":{"cfop_estadual":"5409","cfop_interestadual":"6409"},
          "grupoCst":"st"}]})",
  };
  for (const char* text : cfopTexts) {
    const Json first = rulesOf(text);
    const auto again = parseIcmsCfopRulesJson(icmsCfopRulesToJsonText(first));
    ASSERT_TRUE(again.ok()) << text;
    // The first reading is already normalised, so a second one must change nothing, not even the
    // order of members.
    EXPECT_EQ(again->dump(), first.dump()) << text;
  }
  // The second pair has no description; the empty one filled in by the reader must survive the
  // writing too.
  const auto pairs = parseIcmsCstCsosnMappingsJson(
      uR"([{"cst":60,"csosn":"500","descricao":"a"},{"cst":"60","csosn":"500"}])"_s);
  ASSERT_TRUE(pairs.ok());
  const auto pairsAgain = parseIcmsCstCsosnMappingsJson(icmsCstCsosnMappingsToJsonText(*pairs));
  ASSERT_TRUE(pairsAgain.ok());
  EXPECT_EQ(pairsAgain->dump(), pairs->dump());
}
