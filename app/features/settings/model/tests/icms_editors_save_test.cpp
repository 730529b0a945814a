/*
 * Runs a fixed series of edits through the two ICMS editor models, which work on the texts held by
 * the state's settings form, and compares the resulting texts with golden files. It then saves the
 * settings and checks that a single PUT carries the same rules and mappings. The edits depend on
 * their order: later ones find their row by index in the list the earlier ones left, or as the
 * last row just added.
 */
#include <QFile>

#include "app/features/settings/model/icms_cfop_rules_editor_model.h"
#include "app/features/settings/model/icms_cst_csosn_editor_model.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/tests/state_fixture.h"

// The ICMS editors working on the state's own texts: the texts a fixed run of edits leaves, and
// the saved settings carrying them to the backend.

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened marks the test failed under its name, yet the run goes on with
// empty bytes.
QByteArray golden(const char* name) {
  QFile file(QStringLiteral(TOLVARA_TEST_GOLDEN_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

void type(TextModel& field, const QString& text) {
  field.edit(text, int(text.size()));
}

}  // namespace

TEST_F(StateTest, TheEditorsTextsAfterAFixedRunOfEditsMatchTheGoldenFilesAndReachTheBackend) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin(u"operador"_s, u"senha"_s);
  startSettled();
  const SettingsForm& form = state->settingsForm();

  IcmsCfopRulesEditorModel rules(form.icmsCfopRulesText());
  // Stops the test here if the scenario holds another number of rules, since the indexes below
  // reach up to 15.
  ASSERT_EQ(rules.rules().size(), 16);
  rules.setOperation(rules.rules()[0], u"E"_s);
  type(rules.rules()[0]->cfopEstadual(), u"1101"_s);
  rules.setCstProfile(rules.rules()[1], u"st"_s);
  rules.setCstProfile(rules.rules()[2], u"custom"_s);
  type(rules.rules()[2]->csts(), u"60;70 010"_s);
  rules.duplicateRule(rules.rules()[4]);
  rules.removeRule(rules.rules()[15]);
  CfopPendingRule pending;
  pending.operation = u"d"_s;
  pending.csts = {u"000"_s, u"500"_s};
  rules.addRuleFromPending(pending);
  type(rules.rules().last()->cfopEstadual(), u"1411"_s);
  type(rules.rules().last()->cfopInterestadual(), u"2411"_s);

  IcmsCstCsosnEditorModel pairs(form.icmsCstCsosnMappingsText());
  ASSERT_EQ(pairs.mappings().size(), 11);
  pairs.removeMapping(pairs.mappings()[10]);
  pairs.addMapping();
  type(pairs.mappings().last()->cst(), u"9"_s);
  type(pairs.mappings().last()->csosn(), u"900"_s);
  type(pairs.mappings().last()->descricao(), u" Outras operações "_s);
  pairs.addMapping();  // left blank: not written
  type(pairs.mappings()[0]->descricao(), u"Tributado \"normal\""_s);

  // The texts are compared as bytes, so key order and spacing count too.
  EXPECT_EQ(form.icmsCfopRulesText().text().toUtf8(), golden("icms_cfop_rules_edited.json"));
  EXPECT_EQ(form.icmsCstCsosnMappingsText().text().toUtf8(), golden("icms_cst_csosn_edited.json"));

  QCoro::waitFor(state->saveSettings());
  const auto puts = app.monitor.requests("PUT", "/api/monitor/settings");
  ASSERT_EQ(puts.size(), 1);
  const Json sent = puts[0].json();
  // Compared as parsed JSON, so only the content counts here, not the formatting.
  EXPECT_EQ(
      sent["icmsCfopRules"],
      parseIcmsCfopRulesJson(QString::fromUtf8(golden("icms_cfop_rules_edited.json"))).value());
  EXPECT_EQ(sent["icmsCstCsosnMappings"],
            parseIcmsCstCsosnMappingsJson(QString::fromUtf8(golden("icms_cst_csosn_edited.json")))
                .value());
  // 16 rules, plus one duplicate, less one removed, plus one added make 17.
  EXPECT_EQ(sent["icmsCfopRules"].size(), 17u);
  // 11 mappings, less one removed, plus the filled one make 11; the blank row is not counted.
  EXPECT_EQ(sent["icmsCstCsosnMappings"].size(), 11u);
}
