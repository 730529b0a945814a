#include <gtest/gtest.h>
#include <QSignalSpy>

#include "app/state/settings/settings_form.h"

using namespace Qt::StringLiterals;

namespace {

BranchConfig branch(QString id, QString name, QString city) {
  BranchConfig b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.city = std::move(city);
  b.enabled = true;
  return b;
}

}  // namespace

TEST(SettingsForm, SyncKeepsAnEditThatMatchesAndResetsOneThatDiffers) {
  SettingsForm form;
  const QList<BranchConfig> branches{branch(u"1"_s, u"Matriz Centro"_s, u"Sao Paulo"_s)};
  form.syncBranchTexts(branches);

  TextModel& name = form.branchText(BranchField::Name, u"1"_s);
  name.edit(u"Matriz Centro"_s, 3);  // same text, cursor mid-word
  TextModel& city = form.branchText(BranchField::City, u"1"_s);
  city.edit(u"Sao Pa"_s, 6);  // an unsaved edit
  QSignalSpy nameChanges(&name, &TextModel::changed);

  form.syncBranchTexts(branches);
  EXPECT_EQ(name.cursor(), 3);
  EXPECT_TRUE(nameChanges.isEmpty());
  EXPECT_EQ(city.text(), u"Sao Paulo"_s);
  EXPECT_EQ(city.cursor(), int(city.text().size()));
}

TEST(SettingsForm, TheBranchesAsEditedCarryTheFormsTextsAndSwitches) {
  SettingsForm form;
  BranchConfig stored = branch(u"1"_s, u"Matriz"_s, u"Sao Paulo"_s);
  stored.testCnpj = u"00000000000191"_s;
  stored.defaultEntryOrigin = u" es "_s;
  form.syncBranchTexts({stored});
  form.branchText(BranchField::Name, u"1"_s).edit(u"  Matriz Nova "_s, 3);
  form.branchText(BranchField::Uf, u"1"_s).edit(u"sp"_s, 2);
  form.setBranchEnabled(u"1"_s, false);

  const QList<BranchConfig> edited = form.branchesAsEdited({stored});
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited[0].name, u"Matriz Nova"_s);
  EXPECT_EQ(edited[0].uf, u"SP"_s);
  EXPECT_EQ(edited[0].city, u"Sao Paulo"_s);
  EXPECT_FALSE(edited[0].enabled);
  EXPECT_EQ(edited[0].defaultEntryOrigin, u"ES"_s);
  EXPECT_TRUE(edited[0].testCnpj.isEmpty());
}
