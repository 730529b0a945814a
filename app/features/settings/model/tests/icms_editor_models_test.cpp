/*
 * Checks that the rows of the two ICMS editors and the settings text behind them stay in step in
 * both directions. Each test builds a text, lets a model read it, edits through the model or a
 * row's fields, and reads the text back with the production parser. The recurring rules are that
 * loading does not write, that a change rewrites the whole text, and that the model does not take
 * its own writes for outside changes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/api/failure_texts/failure_text.h"
#include "app/features/settings/model/icms_cfop_rules_editor_model.h"
#include "app/features/settings/model/icms_cst_csosn_editor_model.h"
#include "app/helpers/text_model.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/icms_texts.h"

// The ICMS editors' state: rows read from the settings' texts, every change written straight
// back, and only outside changes of a text reloading the rows.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The rows as the reader gives them back.
Json shownRules(const IcmsCfopRulesEditorModel& model) {
  Json rules = Json::array();
  for (const EditableIcmsCfopRule* rule : model.rules()) rules.push_back(rule->toMap());
  return rules;
}

// Takes the normalised form of each row, not the characters typed, and includes rows still missing
// a code, which the text leaves out.
Json shownPairs(const IcmsCstCsosnEditorModel& model) {
  Json pairs = Json::array();
  for (const EditableIcmsCstCsosnMapping* pair : model.mappings()) pairs.push_back(pair->toMap());
  return pairs;
}

// Types `text` into a row's field, as the bound field reports an edit.
void type(TextModel& field, const QString& text) {
  field.edit(text, int(text.size()));
}

// Two rules: a sale with a direction and an unknown operation letter.
const QString kTwoRules =
    uR"({"agrupamentos": [
  {"TIPO": "V", "cfop": {"cfop_estadual": "5102", "cfop_interestadual": "6102"},
   "CSTs": [{"CST": "000"}], "direcao": "saida"},
  {"TIPO": "X", "cfop": {"cfop_estadual": "5405", "cfop_interestadual": "6405"},
   "grupoCst": "st"}]})"_s;

// The suggestions by operation and CSTs, "V 060,70".
QStringList named(const QList<CfopPendingRule>& rules) {
  QStringList names;
  for (const CfopPendingRule& rule : rules) names << rule.operation + u' ' + rule.csts.join(u',');
  return names;
}

CfopPendingRule pending(QString operation, QStringList csts) {
  CfopPendingRule rule;
  rule.operation = std::move(operation);
  rule.csts = std::move(csts);
  return rule;
}

}  // namespace

// Loading alone must not touch the text, even though a rewrite might lay it out differently.
TEST(IcmsCfopRulesEditorModel, TheDefaultTextShowsSixteenRowsAndStaysAsItCameUntilTheFirstChange) {
  TextModel text(defaultIcmsCfopRulesText());
  IcmsCfopRulesEditorModel model(text);
  ASSERT_EQ(model.rules().size(), 16);
  for (qsizetype i = 0; i < model.rules().size(); ++i) {
    const EditableIcmsCfopRule& rule = *model.rules()[i];
    // The default rows alternate: even ones use the normal profile, odd ones a custom list of four
    // codes.
    if (i % 2 == 0) {
      EXPECT_EQ(rule.cstProfile(), u"normal"_s) << i;
      EXPECT_EQ(rule.effectiveCsts(), normalIcmsCsts()) << i;
    } else {
      EXPECT_EQ(rule.cstProfile(), u"custom"_s) << i;
      EXPECT_EQ(rule.csts().text(), u"060, 051, 010, 030"_s) << i;
    }
  }
  EXPECT_FALSE(model.loadError());
  // The text still equals what was loaded, so there is nothing to reload.
  EXPECT_FALSE(model.reloadIfChangedOutside());
  EXPECT_EQ(text.text(), defaultIcmsCfopRulesText());

  // One edit is enough for the whole text to be written anew in the writer's form.
  type(model.rules()[0]->cfopEstadual(), u"5101"_s);
  EXPECT_NE(text.text(), defaultIcmsCfopRulesText());
  EXPECT_EQ(parseIcmsCfopRulesJson(text.text()).value(), shownRules(model));
}

// Each case pairs an edit with a check of the rules as read back from the text, so writer and
// reader are tested together.
TEST(IcmsCfopRulesEditorModel, EveryEditWritesATextThatReadsBackAsTheRowsShown) {
  struct Case {
    const char* name;
    std::function<void(IcmsCfopRulesEditorModel&)> edit;
    std::function<void(const Json& rules)> check;
  };
  // In the unknown operation case only the first row is edited, yet the second changes from X to
  // V, because an edit writes out all rows.
  const Case cases[] = {
      {"operation chosen", [](auto& m) { m.setOperation(m.rules()[0], u"C"_s); },
       [](const Json& r) { EXPECT_EQ(r[0]["tipo"], "C"); }},
      {"an unknown operation written back as a sale",
       [](auto& m) { type(m.rules()[0]->cfopEstadual(), u"5101"_s); },
       [](const Json& r) { EXPECT_EQ(r[1]["tipo"], "V"); }},
      {"both CFOPs typed",
       [](auto& m) {
         type(m.rules()[1]->cfopEstadual(), u"5403"_s);
         // The blanks around the code are dropped on the way to the text.
         type(m.rules()[1]->cfopInterestadual(), u" 6403 "_s);
       },
       [](const Json& r) {
         EXPECT_EQ(r[1]["cfopEstadual"], "5403");
         EXPECT_EQ(r[1]["cfopInterestadual"], "6403");
       }},
      {"normal to custom keeps the normal codes",
       [](auto& m) { m.setCstProfile(m.rules()[0], u"custom"_s); },
       [](const Json& r) {
         EXPECT_EQ(r[0]["grupoCst"], "custom");
         // Switching to custom starts from the 13 codes the normal profile had, not from an empty
         // list.
         EXPECT_EQ(r[0]["csts"].size(), 13u);
       }},
      {"custom then st takes the st list",
       [](auto& m) {
         // Passing through custom first shows that its 13 codes do not carry over into the st
         // profile, which brings its own eight.
         m.setCstProfile(m.rules()[0], u"custom"_s);
         m.setCstProfile(m.rules()[0], u"st"_s);
       },
       [](const Json& r) {
         EXPECT_EQ(r[0]["grupoCst"], "st");
         EXPECT_EQ(r[0]["csts"].size(), 8u);
       }},
      {"custom codes kept as typed",
       [](auto& m) {
         m.setCstProfile(m.rules()[0], u"custom"_s);
         // A semicolon and a space both separate codes, and short codes are not padded: "60" stays
         // "60".
         type(m.rules()[0]->csts(), u"60;70 010"_s);
       },
       [](const Json& r) { EXPECT_EQ(r[0]["csts"], Json::parse(R"(["60", "70", "010"])")); }},
      {"a rule added and filled",
       [](auto& m) {
         // The new rule lands at index 2. Only its CFOPs are typed, so the sale operation and the
         // normal profile checked below are its defaults.
         m.addRule();
         type(m.rules()[2]->cfopEstadual(), u"1102"_s);
         type(m.rules()[2]->cfopInterestadual(), u"2102"_s);
       },
       [](const Json& r) {
         ASSERT_EQ(r.size(), 3u);
         EXPECT_EQ(r[2]["tipo"], "V");
         EXPECT_EQ(r[2]["grupoCst"], "normal");
       }},
      {"a duplicate at the end", [](auto& m) { m.duplicateRule(m.rules()[0]); },
       [](const Json& r) {
         ASSERT_EQ(r.size(), 3u);
         EXPECT_EQ(r[2], r[0]);
       }},
      {"a rule removed", [](auto& m) { m.removeRule(m.rules()[0]); },
       [](const Json& r) {
         ASSERT_EQ(r.size(), 1u);
         // The former second rule has moved up to index 0.
         EXPECT_EQ(r[0]["cfopEstadual"], "5405");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from its own text and model, so no edit leaks into the next one.
    TextModel text(kTwoRules);
    IcmsCfopRulesEditorModel model(text);
    ASSERT_EQ(model.rules().size(), 2);
    c.edit(model);
    const auto read = parseIcmsCfopRulesJson(text.text());
    ASSERT_TRUE(read.ok()) << failureText(read.failure()).toStdString();
    // What the reader makes of the text must equal what the rows would write.
    EXPECT_EQ(read.value(), shownRules(model));
    // The direction is gone from the first write on.
    EXPECT_FALSE(read.value()[0].contains("direcao"));
    c.check(read.value());
    // The model's own write is not an outside change.
    EXPECT_FALSE(model.reloadIfChangedOutside());
  }
}

// Rebuilding the rows while someone types would replace the field being typed in, so the model
// must tell its own writes from foreign ones.
TEST(IcmsCfopRulesEditorModel, OnlyAnOutsideChangeOfTheTextReloadsTheRows) {
  TextModel text(kTwoRules);
  IcmsCfopRulesEditorModel model(text);
  // Keeps the row pointers; finding the same ones after the edit proves the rows were not rebuilt.
  const QList<EditableIcmsCfopRule*> typedOn = model.rules();
  const quint64 version = model.rowsVersion();
  // A half-typed code is written as well and must not cause a reload.
  type(model.rules()[0]->cfopEstadual(), u"51"_s);
  EXPECT_FALSE(model.reloadIfChangedOutside());
  EXPECT_EQ(model.rules(), typedOn);
  EXPECT_EQ(model.rowsVersion(), version);

  // A settings load replaces the text: the next look reads it.
  text.setText(defaultIcmsCfopRulesText());
  EXPECT_TRUE(model.reloadIfChangedOutside());
  EXPECT_EQ(model.rules().size(), 16);
  // The version moves with the reload, whereas the edit above left it alone.
  EXPECT_NE(model.rowsVersion(), version);
  EXPECT_EQ(text.text(), defaultIcmsCfopRulesText());
}

// An unreadable text is kept as it is until a change made in the editor replaces it.
TEST(IcmsCfopRulesEditorModel, AnUnreadableTextShowsTheErrorUntilTheFirstRuleAddedReplacesIt) {
  TextModel text(u"{\"agrupamentos\": 3}"_s);
  IcmsCfopRulesEditorModel model(text);
  EXPECT_TRUE(model.rules().isEmpty());
  ASSERT_TRUE(model.loadError());
  EXPECT_TRUE(model.loadError()->contains(u"informe uma lista de agrupamentos"_s));
  // The text has not changed since the failed load, so it is not read again and the error stays.
  EXPECT_FALSE(model.reloadIfChangedOutside());
  EXPECT_TRUE(model.loadError());
  EXPECT_EQ(text.text(), u"{\"agrupamentos\": 3}"_s);

  // The lower-case operation is accepted, and the codes 060 and 070 lead to the st profile.
  model.addRuleFromPending(pending(u"v"_s, {u"060"_s, u"070"_s}));
  EXPECT_FALSE(model.loadError());
  ASSERT_EQ(model.rules().size(), 1);
  // Parsed as plain JSON instead of through the reader, so the stored keys themselves are checked.
  const Json written = Json::parse(text.text().toStdString());
  ASSERT_EQ(written["agrupamentos"].size(), 1u);
  EXPECT_EQ(written["agrupamentos"][0]["grupoCst"], "st");
}

// Follows one suggestion from open to covered while the rule made from it is being filled in.
TEST(IcmsCfopRulesEditorModel, ASuggestionLeavesOnceARuleOfItsOperationWithBothCfopsCoversIt) {
  // One sale of the normal codes: neither an ST sale nor a purchase is covered.
  TextModel text(
      uR"([{"TIPO": "V", "cfop": {"cfop_estadual": "5102", "cfop_interestadual": "6102"}}])"_s);
  IcmsCfopRulesEditorModel model(text);
  // The second code is written short, as 70, and must still be matched by the st rule.
  const CfopPendingRule sale = pending(u"V"_s, {u"060"_s, u"70"_s});
  const CfopPendingRule noCsts = pending(u"V"_s, {});
  const CfopPendingRule purchase = pending(u"C"_s, {u"000"_s});
  // The sale without CSTs is left out from the start; the other two remain in the order given.
  EXPECT_EQ(named(model.visiblePending({sale, noCsts, purchase})),
            (QStringList{u"V 060,70"_s, u"C 000"_s}));

  model.addRuleFromPending(sale);
  EditableIcmsCfopRule* added = model.rules().last();
  EXPECT_EQ(added->cstProfile(), u"st"_s);
  EXPECT_EQ(model.visiblePending({sale}).size(), 1);  // its CFOPs are still empty
  type(added->cfopEstadual(), u"5405"_s);
  // One CFOP alone does not cover the suggestion; both must be filled in.
  EXPECT_FALSE(model.isPendingCovered(sale));
  type(added->cfopInterestadual(), u"6405"_s);
  EXPECT_TRUE(model.isPendingCovered(sale));
  EXPECT_EQ(named(model.visiblePending({sale, noCsts, purchase})), QStringList{u"C 000"_s});

  // Another operation does not cover it.
  model.setOperation(added, u"S"_s);
  EXPECT_FALSE(model.isPendingCovered(sale));
}

// Reading the defaults gives one row per pair and leaves the text byte for byte as it was.
TEST(IcmsCstCsosnEditorModel, TheDefaultTextShowsElevenPairsAndStaysAsItCameUntilTheFirstChange) {
  TextModel text(defaultIcmsCstCsosnMappingsText());
  IcmsCstCsosnEditorModel model(text);
  ASSERT_EQ(model.mappings().size(), 11);
  EXPECT_EQ(model.mappings()[4]->cst().text(), u"060"_s);
  EXPECT_EQ(model.mappings()[4]->csosn().text(), u"500"_s);
  EXPECT_FALSE(model.reloadIfChangedOutside());
  EXPECT_EQ(text.text(), defaultIcmsCstCsosnMappingsText());
}

// Rows and text may differ in number: a pair is written only once it has both codes, while its row
// stays on screen from the start.
TEST(IcmsCstCsosnEditorModel, TypedCodesAreWrittenNormalisedAndIncompletePairsLeftOut) {
  TextModel text(uR"({"pares": [{"cst": "000", "csosn": "102", "descricao": "Normal"}]})"_s);
  IcmsCstCsosnEditorModel model(text);
  ASSERT_EQ(model.mappings().size(), 1);
  model.addMapping();
  model.addMapping();
  ASSERT_EQ(model.mappings().size(), 3);
  // The "pares" object is rewritten as a bare array; the blank pairs are not in it.
  EXPECT_EQ(parseIcmsCstCsosnMappingsJson(text.text()).value().size(), 1u);
  EXPECT_TRUE(text.text().startsWith(u'['));
  type(model.mappings()[1]->cst(), u"6"_s);
  type(model.mappings()[1]->csosn(), u"5"_s);
  // The third row gets a CST but no CSOSN, so three rows are shown and only two pairs are written.
  type(model.mappings()[2]->cst(), u"10"_s);
  // The field keeps the "6" as typed, although the text holds "006".
  EXPECT_EQ(model.mappings()[1]->cst().text(), u"6"_s);
  const Json pairs = parseIcmsCstCsosnMappingsJson(text.text()).value();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1], Json::parse(R"({"cst": "006", "csosn": "005", "descricao": ""})"));
  // A reload here would lose the incomplete third row, which exists only in the model.
  EXPECT_FALSE(model.reloadIfChangedOutside());
  EXPECT_EQ(model.mappings().size(), 3);
}

TEST(IcmsCstCsosnEditorModel, AnUnreadableTextShowsTheReadersMessageAndRestoringBringsTheDefaults) {
  // Four digits are one too many for a CST, so the reader refuses the text and no row is shown.
  TextModel text(uR"([{"cst": "0600", "csosn": "500"}])"_s);
  IcmsCstCsosnEditorModel model(text);
  EXPECT_TRUE(model.mappings().isEmpty());
  ASSERT_TRUE(model.loadError());
  EXPECT_TRUE(model.loadError()->contains(u"cada par precisa de CST e CSOSN com 3 digitos"_s));

  // The new blank row is left out of the text, so the unreadable content gives way to an empty
  // array.
  model.addMapping();
  EXPECT_FALSE(model.loadError());
  EXPECT_EQ(text.text(), u"[]"_s);

  model.restoreDefaults();
  EXPECT_EQ(model.mappings().size(), 11);
  const Json defaults = parseIcmsCstCsosnMappingsJson(defaultIcmsCstCsosnMappingsText()).value();
  EXPECT_EQ(shownPairs(model), defaults);
  // The text is compared with the writer's output for the defaults, not with the default text
  // itself, whose layout may differ.
  EXPECT_EQ(text.text(), icmsCstCsosnMappingsToJsonText(defaults));
  EXPECT_FALSE(model.reloadIfChangedOutside());
}
