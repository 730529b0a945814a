/*
 * Checks the text input's counter, length limit, obscured mode, disabled look and edit reporting.
 * Options passed to the constructor decide which editor is inside: tests use plainTextEdit for
 * fields of several lines and lineEdit for single-line or obscured ones. Text comes in either from
 * the owner through setText or from simulated typing into that inner editor, and the two are
 * treated differently: only typing is reported through edited. Colours are read from a grabbed
 * image, so they reflect what is painted.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "gallery/tests/themed_window.h"

using namespace Qt::StringLiterals;
using delmora::DTextInput;

namespace {

using InputsHost = ThemedWindow;

// Three lines make the field multi-line, which the counter requires. Passing nullopt means no
// limit, while 0 is a real limit.
DTextInput::Options multiLine(std::optional<int> maxLength) {
  DTextInput::Options options;
  options.maxLines = 3;
  options.maxLength = maxLength;
  return options;
}

// Samples the middle of the bottom pixel row, which belongs to the border and is well away from
// the corners.
QColor frameBorderAt(DTextInput& input) {
  const QImage image = input.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() - 1);
}

}  // namespace

TEST(DTextInput, TheCounterPillCountsToTheLimitAndThenRefusesTyping) {
  InputsHost host;
  auto* input = new DTextInput(multiLine(500), &host.window);
  input->setText(QString(12, u'a'));
  EXPECT_TRUE(input->showsCounter());
  EXPECT_EQ(input->counterText(), u"12/500"_s);
  EXPECT_FALSE(input->counterAtLimit());

  input->setText(QString(500, u'a'));
  // At the limit the total is replaced by a word, so the pill reads differently from the plain
  // 12/500 form.
  EXPECT_EQ(input->counterText(), u"500/máx."_s);
  EXPECT_TRUE(input->counterAtLimit());
  input->plainTextEdit()->setFocus();
  input->plainTextEdit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(input->plainTextEdit(), u"bcd"_s);
  EXPECT_EQ(input->text().size(), 500);
  // Comparing the content as well as the length shows that the typed letters did not push out
  // existing ones.
  EXPECT_EQ(input->text(), QString(500, u'a'));

  // The owner's replacement of the text is counted at once.
  input->setText(u"curto"_s);
  EXPECT_EQ(input->counterText(), u"5/500"_s);
}

TEST(DTextInput, MaxLengthZeroIsAtTheLimitFromTheStart) {
  InputsHost host;
  auto* input = new DTextInput(multiLine(0), &host.window);
  EXPECT_EQ(input->counterText(), u"0/máx."_s);
  input->plainTextEdit()->setFocus();
  QTest::keyClicks(input->plainTextEdit(), u"x"_s);
  EXPECT_TRUE(input->text().isEmpty());
}

TEST(DTextInput, NoCounterOnOneLineObscuredOrUnlimitedFields) {
  InputsHost host;
  DTextInput::Options oneLine;
  oneLine.maxLength = 10;
  DTextInput::Options obscured;
  obscured.obscureText = true;
  obscured.maxLines = 3;
  obscured.maxLength = 10;
  // One case for each reason to have no counter: a single line, an obscured field, and no limit.
  for (const DTextInput::Options& options : {oneLine, obscured, multiLine(std::nullopt)}) {
    DTextInput input(options, &host.window);
    EXPECT_FALSE(input.showsCounter());
    EXPECT_TRUE(input.counterText().isEmpty());
  }
  // Obscured fields are one line whatever was asked; the limit still holds.
  DTextInput secret(obscured, &host.window);
  // The three lines asked for are ignored here, and a QLineEdit is created.
  ASSERT_NE(secret.lineEdit(), nullptr);
  EXPECT_EQ(secret.lineEdit()->maxLength(), 10);
}

TEST(DTextInput, TheEyeShowsAndHidesTheTextOnlyWhileEnabled) {
  InputsHost host;
  DTextInput::Options options;
  options.obscureText = true;
  auto* input = new DTextInput(options, &host.window);
  input->resize(300, input->sizeHint().height());
  input->setText(u"segredo"_s);
  EXPECT_TRUE(input->obscured());
  EXPECT_EQ(input->lineEdit()->echoMode(), QLineEdit::Password);
  // The style supplies the masking character; 0x2022 is the Unicode bullet.
  EXPECT_EQ(input->lineEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), 0x2022);
  QTest::mouseClick(input->eyeButton(), Qt::LeftButton);
  EXPECT_FALSE(input->obscured());
  EXPECT_EQ(input->lineEdit()->echoMode(), QLineEdit::Normal);

  input->setFieldEnabled(false);
  QTest::mouseClick(input->eyeButton(), Qt::LeftButton);
  // The text was visible when the field was disabled. A click on the eye must not hide it, and
  // disabling must not reset it either.
  EXPECT_FALSE(input->obscured());
}

TEST(DTextInput, ADisabledFieldKeepsItsFillGreysItsTextAndBorderAndTakesNoInput) {
  InputsHost host;
  DTextInput::Options options;
  options.fillColor = QColor(u"#E6F2ED"_s);
  auto* input = new DTextInput(options, &host.window);
  input->resize(300, input->sizeHint().height());
  input->setText(u"TRELMO"_s);
  EXPECT_EQ(frameBorderAt(*input), QColor(u"#BDBDBD"_s));
  input->setFieldEnabled(false);
  EXPECT_EQ(frameBorderAt(*input), QColor(u"#E0E0E0"_s));
  const QImage image = input->grab().toImage();
  // Taken near the right edge, clear of the text: the custom fill survives disabling while the
  // border turns lighter.
  EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2), QColor(u"#E6F2ED"_s));
  EXPECT_EQ(input->lineEdit()->palette().color(QPalette::Disabled, QPalette::Text),
            QColor(u"#616161"_s));
  EXPECT_FALSE(input->lineEdit()->isEnabled());
  EXPECT_EQ(input->editor()->parentWidget()->cursor().shape(), Qt::ForbiddenCursor);
  QTest::keyClicks(input->lineEdit(), u"x"_s);
  EXPECT_EQ(input->text(), u"TRELMO"_s);
}

TEST(DTextInput, UserEditsAreReportedAndEnterMovesToTheNextField) {
  InputsHost host;
  auto* first = new DTextInput({}, &host.window);
  auto* second = new DTextInput({}, &host.window);
  second->move(0, 80);
  first->show();
  second->show();
  QSignalSpy edits(first, &DTextInput::edited);
  host.window.activateWindow();
  first->lineEdit()->setFocus();
  QTest::keyClicks(first->lineEdit(), u"ab"_s);
  // Each keystroke is reported separately and carries the whole text so far, so the second signal
  // holds both letters.
  EXPECT_EQ(edits.count(), 2);
  EXPECT_EQ(edits.last().at(0).toString(), u"ab"_s);
  first->setText(u"do dono"_s);
  // Text set by the owner is not reported back, so an owner that calls setText from its edited
  // handler causes no loop.
  EXPECT_EQ(edits.count(), 2);
  QTest::keyClick(first->lineEdit(), Qt::Key_Return);
  // The window's own focusWidget is asked, as it is known even when the window is not the active
  // one.
  EXPECT_EQ(host.window.focusWidget(), second->lineEdit());
}

TEST(DFieldLabel, WithoutATextItTakesNoRoom) {
  delmora::DFieldLabel label;
  // An empty hint lets a layout give the label no space, so callers need not special-case a
  // missing text.
  EXPECT_EQ(label.sizeHint(), QSize(0, 0));
  EXPECT_TRUE(label.isHidden());
}
