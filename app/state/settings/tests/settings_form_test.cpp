/*
 * Exercises the per-branch part of the form against a branch list that changes underneath it. The
 * first test alternates operator edits, syncs and save marks to show which side wins for each
 * field. The second checks the records built from the form. edit() stands for the operator's
 * typing and setText() for a program write, and only the former counts as unsaved.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "app/state/settings/settings_form.h"

using namespace Qt::StringLiterals;

namespace {

BranchConfig branchInCity(QString id, QString name, QString city) {
  BranchConfig b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.city = std::move(city);
  b.enabled = true;
  return b;
}

}  // namespace

TEST(SettingsForm, SyncKeepsTheOperatorsEditsAndFollowsTheListElsewhere) {
  SettingsForm form;
  QList<BranchConfig> branches{branchInCity(u"1"_s, u"Matriz Centro"_s, u"Sao Paulo"_s)};
  form.syncBranchTexts(branches);
  EXPECT_FALSE(form.hasUnsavedBranchEdits(u"1"_s));

  // These references stay valid through every later sync, because a sync writes into the existing
  // text models.
  TextModel& name = form.branchText(BranchField::Name, u"1"_s);
  TextModel& city = form.branchText(BranchField::City, u"1"_s);
  TextModel& uf = form.branchText(BranchField::Uf, u"1"_s);
  // Attached after the first sync, so that changes announced by loading the list are not counted.
  QSignalSpy formChanges(&form, &StatePart::changed);
  city.edit(u"Sao Pa"_s, 6);  // an unsaved edit
  city.edit(u"Sao Paul"_s, 8);
  EXPECT_TRUE(form.hasUnsavedBranchEdits(u"1"_s));
  EXPECT_EQ(formChanges.count(), 1);  // the first edit makes the mark appear, the rest not
  // The mark is taken between the city edits and the state edit, so a save accepted with it covers
  // the city alone.
  const quint64 firstSave = form.branchEditMark();
  uf.edit(u"r"_s, 1);  // typed while a save is on its way

  branches[0].name = u"Matriz Nova"_s;
  branches[0].city = u"Campinas"_s;
  branches[0].uf = u"SP"_s;
  form.syncBranchTexts(branches);
  // The name was never edited and follows the list; the edited city keeps its text and cursor.
  EXPECT_EQ(name.text(), u"Matriz Nova"_s);
  EXPECT_EQ(city.text(), u"Sao Paul"_s);
  EXPECT_EQ(city.cursor(), 8);
  EXPECT_EQ(uf.text(), u"r"_s);

  // The save took the city but not the state: only the city follows the list again.
  form.markBranchEditsSaved(firstSave);
  EXPECT_TRUE(form.hasUnsavedBranchEdits(u"1"_s));
  form.syncBranchTexts(branches);
  EXPECT_EQ(city.text(), u"Campinas"_s);
  EXPECT_EQ(uf.text(), u"r"_s);
  // A mark taken now covers the state edit too, so nothing is unsaved and the next sync brings in
  // SP.
  form.markBranchEditsSaved(form.branchEditMark());
  EXPECT_FALSE(form.hasUnsavedBranchEdits(u"1"_s));
  form.syncBranchTexts(branches);
  EXPECT_EQ(uf.text(), u"SP"_s);

  // A program write is no edit; a text that already says the same keeps its cursor.
  name.setText(u"Outro"_s);
  EXPECT_FALSE(form.hasUnsavedBranchEdits(u"1"_s));
  // The typed text equals the listed one and is then marked saved, so the sync is free to write
  // it. It still must not, or the cursor would leave position 3 and a change would be signalled.
  name.edit(u"Matriz Nova"_s, 3);
  form.markBranchEditsSaved(form.branchEditMark());
  QSignalSpy nameChanges(&name, &TextModel::changed);
  form.syncBranchTexts(branches);
  EXPECT_EQ(name.cursor(), 3);
  EXPECT_TRUE(nameChanges.isEmpty());
}

TEST(SettingsForm, TheBranchesAsEditedCarryTheFormsTextsAndSwitches) {
  SettingsForm form;
  BranchConfig stored = branchInCity(u"1"_s, u"Matriz"_s, u"Sao Paulo"_s);
  stored.testCnpj = u"00000000000191"_s;
  // Neither this value nor the test CNPJ is edited below: the first must come out normalised, the
  // second emptied.
  stored.defaultEntryOrigin = u" es "_s;
  form.syncBranchTexts({stored});
  form.branchText(BranchField::Name, u"1"_s).edit(u"  Matriz Nova "_s, 3);
  form.branchText(BranchField::Uf, u"1"_s).edit(u"sp"_s, 2);
  // The stored record is enabled, so the false expected below can come only from the form's
  // switch.
  form.setBranchEnabled(u"1"_s, false);

  const QList<BranchConfig> edited = form.branchesAsEdited({stored});
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited[0].name, u"Matriz Nova"_s);
  EXPECT_EQ(edited[0].uf, u"SP"_s);
  // The city was not typed over, so the text filled in by the sync comes back unchanged.
  EXPECT_EQ(edited[0].city, u"Sao Paulo"_s);
  EXPECT_FALSE(edited[0].enabled);
  EXPECT_EQ(edited[0].defaultEntryOrigin, u"ES"_s);
  EXPECT_TRUE(edited[0].testCnpj.isEmpty());
}
