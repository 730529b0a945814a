/*
 * Drives the app's text input, dropdown and number validator, and checks them through the editors
 * and labels they expose. The widget tests build their fields in a ColumnWindow and show it before
 * reading colours, visibility or positions, since these settle only once the field stands in a
 * shown window. Text runs both ways between a field and the TextModel it was given, while the
 * dropdown works by string keys and hands back whole items. The validator test needs no window: it
 * holds each accepted text against the parser that will later read it.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "app/helpers/json_read.h"
#include "app/helpers/text_model.h"
#include "app/state/settings/settings_document.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/number_text_validator.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"

using namespace Qt::StringLiterals;

namespace {

// Expected colours come from the light palette, so these tests count on ColumnWindow showing its
// fields under the light theme.
const AppDelmoraColors& light() {
  return *AppDelmoraColors::light();
}

}  // namespace

TEST(AppTextInput, FillAndColoursFollowEnabledAndReadOnly) {
  ColumnWindow window;
  TextModel text(u"Filial 1"_s);
  // Disabled wins over read-only: the last two rows expect the same colours whatever readOnly
  // says. Read-only on an enabled field changes the fill alone; text and label keep their usual
  // colours.
  const struct {
    bool enabled, readOnly;
    QColor fill, textColor, labelColor;
  } cases[] = {
      {true, false, light().surfaceRaised, light().textPrimary, light().textSecondary},
      {true, true, light().inputFill, light().textPrimary, light().textSecondary},
      {false, false, light().disabledFill, light().disabledText, light().disabledText},
      {false, true, light().disabledFill, light().disabledText, light().disabledText},
  };
  // Filled in the order of `cases`, so that takeFirst() below pairs each field with the row it was
  // built from.
  QList<AppTextInput*> inputs;
  for (const auto& c : cases) {
    TextInputSpec spec;
    spec.label = u"Nome"_s;
    spec.enabled = c.enabled;
    spec.readOnly = c.readOnly;
    inputs.append(window.add(new AppTextInput(text, spec)));
  }
  window.show();  // colours are taken from the window's theme once there
  for (const auto& c : cases) {
    AppTextInput* input = inputs.takeFirst();
    EXPECT_EQ(input->fillColor(), c.fill) << c.enabled << c.readOnly;
    EXPECT_EQ(input->input()->options().fillColor, c.fill);
    EXPECT_EQ(input->input()->options().textColor, c.textColor);
    EXPECT_EQ(input->label()->color(), c.labelColor);
    // Holds for the disabled rows too: the last one is drawn as disabled, yet its editor must
    // still be read-only.
    EXPECT_EQ(input->lineEdit()->isReadOnly(), c.readOnly);
  }
}

TEST(AppTextInput, WithoutALabelTheFieldComesFirst) {
  ColumnWindow window;
  TextModel text;
  auto* input = window.add(new AppTextInput(text, {}));
  window.show();
  // A widget in a window not yet shown also answers false here, so this means something only after
  // show().
  EXPECT_FALSE(input->label()->isVisible());
  // The hidden label leaves no gap: the field starts at the very top of its parent.
  EXPECT_EQ(input->input()->y(), 0);
}

TEST(AppTextInput, AnUnrevealableSecretStaysHiddenOnOneLineWithoutAnEye) {
  ColumnWindow window;
  TextModel secret;
  TextInputSpec spec;
  spec.label = u"Senha"_s;
  spec.obscureText = true;
  spec.revealable = false;
  // Several lines are asked for on purpose: obscuring must override this, which the null
  // plainTextEdit() of both fields proves.
  spec.maxLines = 4;
  auto* hidden = window.add(new AppTextInput(secret, spec));
  // The spec is changed after `hidden` was built, so the checks on it also rely on the field
  // keeping what it was constructed with.
  spec.revealable = true;
  TextModel other;
  auto* revealable = window.add(new AppTextInput(other, spec));
  window.show();

  // This field has no wrapped input behind it, yet lineEdit() must still reach its editor.
  EXPECT_EQ(hidden->input(), nullptr);
  EXPECT_EQ(hidden->plainTextEdit(), nullptr);
  EXPECT_EQ(hidden->eyeButton(), nullptr);
  ASSERT_NE(hidden->lineEdit(), nullptr);
  EXPECT_EQ(hidden->lineEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(hidden->lineEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), 0x2022);
  QTest::keyClicks(hidden->lineEdit(), u"segredo"_s);
  EXPECT_EQ(secret.text(), u"segredo"_s);
  // The model holds the real text while the field displays one bullet (U+2022) for each of the
  // seven letters of "segredo".
  EXPECT_EQ(hidden->lineEdit()->displayText(), QString(7, QChar(0x2022)));

  ASSERT_NE(revealable->eyeButton(), nullptr);
  EXPECT_EQ(revealable->plainTextEdit(), nullptr);  // obscured fields keep one line
}

TEST(AppTextInput, TypingPastTheMaximumAddsNothingAndShowsNoCounter) {
  ColumnWindow window;
  TextModel text;
  TextInputSpec spec;
  auto* input = window.add(new AppTextInput(text, spec));
  TextModel secret;
  spec.obscureText = true;
  spec.revealable = false;
  auto* masked = window.add(new AppTextInput(secret, spec));
  window.show();
  // Neither spec sets a maximum, so the default of 150 applies: of the 160 keys the last 10 must
  // be dropped, in the plain and the masked field alike.
  const QString typed(160, u'x');
  QTest::keyClicks(input->lineEdit(), typed);
  QTest::keyClicks(masked->lineEdit(), typed);
  EXPECT_EQ(text.text().size(), 150);
  EXPECT_EQ(secret.text().size(), 150);
  EXPECT_FALSE(input->input()->showsCounter());
}

TEST(AppTextInput, TheTextModelsWritesReachTheFieldAndEditsComeBack) {
  ColumnWindow window;
  TextModel text(u"inicial"_s);
  QStringList changes;
  TextInputSpec spec;
  spec.onChanged = [&changes](const QString& t) { changes.append(t); };
  auto* input = window.add(new AppTextInput(text, spec));
  window.show();
  EXPECT_EQ(input->lineEdit()->text(), u"inicial"_s);
  text.setText(u"do estado"_s);
  EXPECT_EQ(input->lineEdit()->text(), u"do estado"_s);
  input->lineEdit()->setFocus();
  // Home puts the cursor at 0, so the two keys typed next land before the text and leave the
  // model's cursor at 2.
  QTest::keyClick(input->lineEdit(), Qt::Key_Home);
  QTest::keyClicks(input->lineEdit(), u"> "_s);
  EXPECT_EQ(text.text(), u"> do estado"_s);
  EXPECT_EQ(text.cursor(), 2);
  // Only the last report is checked; whether the model's own setText above was reported too is
  // left open.
  EXPECT_EQ(changes.last(), u"> do estado"_s);
}

TEST(AppDropdown, PutsItsLabelAboveAndCapsTheListAt320) {
  ColumnWindow window;
  struct Branch {
    QString id, name;
  };
  QList<Branch> branches;
  for (int i = 1; i <= 20; ++i)
    branches.append({QString::number(i), u"Filial "_s + QString::number(i)});
  std::optional<QString> picked;
  AppDropdownOf<Branch>::Spec spec;
  spec.label = u"Filial"_s;
  spec.items = branches;
  // Ids start at 1, so index 2 is the branch with key "3", the value expected below.
  spec.value = branches[2];
  spec.itemLabel = [](const Branch& b) { return b.name; };
  spec.itemKey = [](const Branch& b) { return b.id; };
  spec.onChanged = [&picked](const Branch& b) { picked = b.name; };
  auto* dropdown = window.add(new AppDropdownOf<Branch>(spec));
  window.show();
  EXPECT_TRUE(dropdown->label()->isVisible());
  EXPECT_EQ(dropdown->dropdown()->value(), std::optional<QString>(u"3"_s));
  EXPECT_EQ(dropdown->dropdown()->estimatedPanelHeight(), 320);
  // Stands in for a pick from the list: the inner dropdown reports only the key "7", and the
  // wrapper must find the branch it belongs to before calling onChanged.
  emit dropdown->dropdown()->changed(u"7"_s);
  EXPECT_EQ(picked, std::optional<QString>(u"Filial 7"_s));
  dropdown->setFieldEnabled(false);
  EXPECT_EQ(dropdown->label()->color(), light().disabledText);
}

// What the number fields accept is what the settings document reads as a number: an accepted
// text is never sent as a default or as null.
TEST(NumberTextValidator, AcceptsOnlyWhatTheDocumentReadsAsANumber) {
  using Kind = NumberTextValidator::Kind;
  // Whole numbers end at 9 digits and decimals at 15. A lone separator is Intermediate because a
  // digit may still follow, as in ",5". Dots may repeat when they part groups of three digits, so
  // "1.234.567,5" passes and "1.2.3" does not.
  const struct {
    Kind kind;
    QString text;
    QValidator::State state;
  } cases[] = {
      {Kind::Whole, u""_s, QValidator::Acceptable},
      {Kind::Whole, u"0"_s, QValidator::Acceptable},
      {Kind::Whole, u"123456789"_s, QValidator::Acceptable},
      {Kind::Whole, u"1234567890"_s, QValidator::Invalid},
      {Kind::Whole, u"12a"_s, QValidator::Invalid},
      {Kind::Whole, u"-5"_s, QValidator::Invalid},
      {Kind::Whole, u" 5"_s, QValidator::Invalid},
      {Kind::Whole, u"\u0665"_s, QValidator::Invalid},  // an Arabic-Indic five
      {Kind::Decimal, u""_s, QValidator::Acceptable},
      {Kind::Decimal, u"120"_s, QValidator::Acceptable},
      {Kind::Decimal, u"12,5"_s, QValidator::Acceptable},
      {Kind::Decimal, u"12.5"_s, QValidator::Acceptable},
      {Kind::Decimal, u"12,"_s, QValidator::Acceptable},
      {Kind::Decimal, u",5"_s, QValidator::Acceptable},
      {Kind::Decimal, u"1.234,5"_s, QValidator::Acceptable},
      {Kind::Decimal, u"1.234.567,5"_s, QValidator::Acceptable},
      {Kind::Decimal, u"123456789012345"_s, QValidator::Acceptable},
      {Kind::Decimal, u","_s, QValidator::Intermediate},
      {Kind::Decimal, u"."_s, QValidator::Intermediate},
      {Kind::Decimal, u"1234567890123456"_s, QValidator::Invalid},
      {Kind::Decimal, u"1.2.3"_s, QValidator::Invalid},
      {Kind::Decimal, u"1,2,3"_s, QValidator::Invalid},
      {Kind::Decimal, u"1,2.3"_s, QValidator::Invalid},
      {Kind::Decimal, u"1e3"_s, QValidator::Invalid},
      {Kind::Decimal, u"-1"_s, QValidator::Invalid},
      {Kind::Decimal, u"12 m2"_s, QValidator::Invalid},
  };
  NumberTextValidator whole(Kind::Whole), decimal(Kind::Decimal);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QString text = c.text;
    // validate() takes both arguments by reference and may rewrite them, hence the copies; the
    // text must come back untouched.
    int position = int(text.size());
    const QValidator& validator = c.kind == Kind::Whole ? whole : decimal;
    EXPECT_EQ(validator.validate(text, position), c.state);
    EXPECT_EQ(text, c.text);
    // Empty is acceptable but is no number, so it must not reach the parsers.
    if (c.state != QValidator::Acceptable || text.isEmpty()) continue;
    if (c.kind == Kind::Whole)
      EXPECT_TRUE(json_read::parseWholeNumber(text));
    else
      EXPECT_TRUE(squareMetersValue(text).is_number());
  }
}
