/*
 * Checks where the cursor lands after program changes and edits, and when a change is announced.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "app/helpers/text_model.h"

using namespace Qt::StringLiterals;

TEST(TextModel, ProgramChangesMoveTheCursorToTheEndEditsKeepTheirs) {
  TextModel model(u"abc"_s);
  EXPECT_EQ(model.cursor(), 3);
  QSignalSpy spy(&model, &TextModel::changed);

  model.edit(u"abXc"_s, 3);
  EXPECT_EQ(model.text(), u"abXc"_s);
  EXPECT_EQ(model.cursor(), 3);
  // The text is unchanged but the cursor moves from 3 to 4, the clamped end, so this counts as the
  // second of three signals.
  model.edit(u"abXc"_s, 99);
  EXPECT_EQ(model.cursor(), 4);

  model.setText(u"novo texto"_s);
  EXPECT_EQ(model.cursor(), 10);
  ASSERT_EQ(spy.size(), 3);
  EXPECT_EQ(spy.last().at(0).value<TextModel::Origin>(), TextModel::Origin::Program);

  model.setText(u"novo texto"_s);  // nothing to change
  EXPECT_EQ(spy.size(), 3);
}
