/*
 * Opens the app's modal dialogs, toasts and message bar on a shown window, drives them with
 * simulated clicks and keys, and checks the outcome. A dialog function returns a task while its
 * card is still open; the test reaches that card through the window, acts on its named children,
 * and then waits for the task to get the answer. Acting comes before waiting, because the wait
 * runs the event loop until the dialog has closed. An empty optional stands for a dialog closed
 * without an answer. The tests at the end run the same checks over one table of dialogs, whose
 * differently typed answers are turned into text so they can share it.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/platform/gui/window_ui.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/dialogs/dialog_kit.h"
#include "app/widgets/dialogs/full_screen_dialog.h"
#include "app/widgets/inline_message_bar.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "tests/gui/column_window.h"

using namespace Qt::StringLiterals;
using delmora::ModalHost;

namespace {

// A window with a field of its own, the place focus must not escape to.
struct Window : ColumnWindow {
  // The field can be added in the initializer list because the base, and with it the window, is
  // constructed first. It takes the focus last, once the window is shown and asked to be active,
  // so a test has a known widget for the focus to come back to.
  Window() : outside(add(new QLineEdit)) {
    outside->setObjectName(u"outside"_s);
    widget.resize(900, 640);
    show();
    widget.activateWindow();
    outside->setFocus();
  }
  // Asks the host afresh at every call, so the result follows the dialog: the open card, or null
  // once none is open. The cast is needed because `widget` is const inside a const method.
  delmora::ModalCard* card() const {
    return ModalHost::of(const_cast<ThemedWindow*>(&widget)).current();
  }
  // Null means either that no card is open or that the open one has no child of this type and
  // name, so one null check covers both.
  template <class T>
  T* inCard(const QString& name) const {
    return card() ? card()->findChild<T*>(name) : nullptr;
  }

  QLineEdit* outside;
};

// Built anew and returned by value, so a test can open several dialogs in a row, each from its own
// request.
ConfirmRequest aConfirmation() {
  ConfirmRequest request(u"Remover certificado"_s);
  request.message = u"O certificado A1 desta filial sera removido."_s;
  request.cancelLabel = u"Cancelar"_s;
  request.confirmLabel = u"Remover"_s;
  return request;
}

// A prompt with the two buttons the app's prompts have.
TextPromptRequest aPrompt(QString title, bool masked, int minLines = 1, int maxLines = 1) {
  // The title is still needed here and is moved from only on the next line; the other way round
  // the request would get a moved-from string. Title and label start out equal, and a test may
  // then set another label.
  TextPromptRequest request(title);
  request.label = std::move(title);
  request.cancelLabel = u"Cancelar"_s;
  request.confirmLabel = u"Enviar"_s;
  request.masked = masked;
  // The default of 1 and 1 gives a field the tests find as a QLineEdit; 3 and 5 give one they find
  // as a QPlainTextEdit.
  request.minLines = minLines;
  request.maxLines = maxLines;
  return request;
}

// The assertion returns from this helper only: for a null widget the test is marked failed, but
// the caller's next line still runs.
void click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace

TEST(ModalHost, EscapeAndTheScrimCloseWithoutAnAnswerAndTheCardItselfDoesNot) {
  Window window;
  {
    auto answer = confirmDialog(&window.widget, aConfirmation());
    ASSERT_NE(window.card(), nullptr);
    // Sent to the widget that has the focus inside the dialog, as a real key press would be, so
    // the dialog has to see Escape from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The task is moved because a QCoro task cannot be copied; waitFor runs an event loop until it
    // has finished.
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
    EXPECT_EQ(window.card(), nullptr);
  }
  {
    auto answer = confirmDialog(&window.widget, aConfirmation());
    delmora::ModalCard* card = window.card();
    // Aimed at the card itself, 4 px from its left edge and halfway down, rather than at one of
    // its buttons.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, card->height() / 2));
    EXPECT_EQ(window.card(), card);  // a click on the card is the card's
    // The scrim is the card's parent, so it is fetched while the card is still open.
    QWidget* scrim = card->parentWidget();
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
  }
  {
    auto answer = confirmDialog(&window.widget, aConfirmation());
    click(window.inCard<QWidget>(u"dialogCancel"_s));
    // Cancel is an answer, false, and so differs from the empty optional that Escape and the scrim
    // give.
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<bool>(false));
    // The wait above moved the old task out of `answer`, which is then free to take the next
    // dialog's.
    answer = confirmDialog(&window.widget, aConfirmation());
    click(window.inCard<QWidget>(u"dialogConfirm"_s));
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<bool>(true));
  }
  EXPECT_EQ(QApplication::focusWidget(), window.outside);  // focus comes back where it was
}

TEST(ModalHost, ANotDismissibleDialogIgnoresEscapeAndTheScrim) {
  Window window;
  auto card = std::make_unique<delmora::ModalCard>(u"Aguarde"_s);
  delmora::ModalOptions options;
  options.dismissible = false;
  // Ownership of the card goes to the host here and `card` is left null, so the test gets the card
  // back as a borrowed pointer from the window.
  auto answer = ModalHost::of(&window.widget).show(std::move(card), options);
  delmora::ModalCard* shown = window.card();
  QTest::keyClick(shown, Qt::Key_Escape);
  QTest::mouseClick(shown->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  // Runs whatever the key and the click may have queued; otherwise the next check could pass
  // merely because a close was still pending.
  QApplication::processEvents();
  EXPECT_EQ(window.card(), shown);
  // With Escape and the scrim shut off, the dialog is ended from the card: the 7 given here comes
  // back as a QVariant inside the optional.
  shown->answer(7);
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QVariant>(7));
}

TEST(ModalHost, APromptsFieldIsNamedByItsLabelAndDescribedByItsHint) {
  const struct {
    const char* what;
    bool masked;
    int minLines, maxLines;
  } cases[] = {{"one line", false, 1, 1}, {"hidden", true, 1, 1}, {"justification", false, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Window window;
    TextPromptRequest request = aPrompt(u"Justificativa"_s, c.masked, c.minLines, c.maxLines);
    request.hint = u"Minimo de 15 caracteres"_s;
    auto answer = textPromptDialog(&window.widget, std::move(request));
    // Looked up as a plain QWidget, since the one-line and the several-line prompts use different
    // field classes under the same object name.
    auto* field = window.inCard<QWidget>(u"dialogTextField"_s);
    ASSERT_NE(field, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    EXPECT_EQ(face->text(QAccessible::Name), u"Justificativa"_s);
    EXPECT_EQ(face->text(QAccessible::Description), u"Minimo de 15 caracteres"_s);
    // Closing the card from code counts as closing without an answer, as Escape does.
    window.card()->dismiss();
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
  }
}

TEST(ModalHost, TabNeverTakesTheFocusOutOfTheDialog) {
  Window window;
  auto answer = textPromptDialog(&window.widget, aPrompt(u"Justificativa"_s, false, 3, 5));
  delmora::ModalCard* card = window.card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), window.inCard<QWidget>(u"dialogTextField"_s));
  // A set keeps each widget once, so its size is the number of distinct stops, however often Tab
  // passes them.
  QSet<QWidget*> visited;
  // Eight steps over three stops make two full rounds and two steps more, so the step from the
  // last button back to the field is taken as well.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    // A null must end the test here, because the next step sends its key to the focused widget.
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(card->isAncestorOf(focused)) << i;
    visited.insert(focused);
  }
  EXPECT_EQ(visited.size(), 3);  // the field and both buttons, round and round
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));
  // Focus sent outside by code comes back too.
  window.outside->setFocus();
  // No events are processed after setFocus(), so the focus has to be back in the card by the time
  // that call returns.
  EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}

// The dialog runs on the window's own event loop: the caller gets control back at once and a
// timer started before keeps firing while it is open.
TEST(ModalHost, ATimerKeepsFiringWhileADialogIsOpen) {
  Window window;
  // Declared before the timer and so destroyed after it, which keeps the reference held by the
  // timer's lambda valid for as long as the timer can fire.
  int ticks = 0;
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  auto answer = confirmDialog(&window.widget, aConfirmation());
  // The call has returned although nobody has answered yet: the task is pending while the card is
  // open.
  EXPECT_FALSE(answer.isReady());
  ASSERT_NE(window.card(), nullptr);
  // Three ticks of 100 ms take about 0.3 s; the limit of 10 s matters only when the timer has
  // stopped. qWaitFor processes events while it waits, which is what lets the timer fire.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
  // Still open after the ticks, so they came while the dialog was up and not after it had closed.
  EXPECT_NE(window.card(), nullptr);
  click(window.inCard<QWidget>(u"dialogConfirm"_s));
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<bool>(true));
}

TEST(DatePicker, KeepsToItsBoundsAndStartsInsideThem) {
  Window window;
  const QDate first(2025, 1, 1), last(2025, 3, 5);
  // An initial day outside the bounds opens on the nearer one: 1 December 2024 becomes 1 January
  // 2025 and 1 June 2025 becomes 5 March 2025, while 10 February lies between them and stays.
  const struct {
    QDate initial, shown;
  } cases[] = {{QDate(2024, 12, 1), first},
               {QDate(2025, 6, 1), last},
               {QDate(2025, 2, 10), QDate(2025, 2, 10)}};
  for (const auto& c : cases) {
    auto answer = datePicker(&window.widget, DatePickRequest(QString(), c.initial, first, last));
    auto* calendar = window.inCard<QCalendarWidget>(u"dialogCalendar"_s);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), first);
    EXPECT_EQ(calendar->maximumDate(), last);
    EXPECT_EQ(calendar->selectedDate(), c.shown);
    calendar->setSelectedDate(QDate(2025, 3, 6));  // past the last day: held at the last
    EXPECT_EQ(calendar->selectedDate(), last);
    // One day before the first: held at the first in the same way.
    calendar->setSelectedDate(QDate(2024, 12, 31));
    EXPECT_EQ(calendar->selectedDate(), first);
    // The two attempts left the first day selected, and confirming answers the selected day, so
    // the case's own day is put back before the click.
    calendar->setSelectedDate(c.shown);
    click(window.inCard<QWidget>(u"dialogConfirm"_s));
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QDate>(c.shown));
  }
  auto dismissed = datePicker(&window.widget, DatePickRequest(QString(), first, first, last));
  EXPECT_EQ(window.card()->titleLabel()->text(), u"Select date"_s);  // the toolkit's English
  // Cancel in a picker gives the empty optional, unlike the confirmation, where it answers false.
  click(window.inCard<QWidget>(u"dialogCancel"_s));
  EXPECT_EQ(QCoro::waitFor(std::move(dismissed)), std::nullopt);
}

TEST(DateRangePicker, TakesTwoDaysInEitherOrderWithinTheBounds) {
  Window window;
  const QDate first(2025, 1, 1), last(2025, 3, 31);
  auto answer = dateRangePicker(
      &window.widget,
      DateRangeRequest(QString(), DateRange(QDate(2025, 2, 1), QDate(2025, 2, 28)), first, last));
  auto* calendar = window.inCard<QCalendarWidget>(u"dialogCalendar"_s);
  ASSERT_NE(calendar, nullptr);
  auto* save = window.inCard<QWidget>(u"dialogConfirm"_s);
  // The signal is emitted directly, which saves working out where a day is drawn and also allows a
  // day outside the bounds. The dialog opened with a complete range, 1 to 28 February; this first
  // click drops it and leaves a start without an end, so there is nothing to save yet.
  emit calendar->clicked(QDate(2025, 3, 20));  // a new range starts
  EXPECT_FALSE(save->isEnabled());
  // An ignored day must not count as the second one either: the button stays disabled and 20 March
  // stays the start.
  emit calendar->clicked(QDate(2024, 12, 31));  // before the first day: ignored
  EXPECT_FALSE(save->isEnabled());
  // With 20 March held as the start, 2 March completes the range from 2 to 20 March, so the answer
  // is in order although the days were clicked in reverse.
  emit calendar->clicked(QDate(2025, 3, 2));  // earlier than the start: becomes the start
  EXPECT_TRUE(save->isEnabled());
  click(save);
  const std::optional<DateRange> range = QCoro::waitFor(std::move(answer));
  ASSERT_TRUE(range);
  EXPECT_EQ(range->start, QDate(2025, 3, 2));
  EXPECT_EQ(range->end, QDate(2025, 3, 20));
}

TEST(TextPrompt, APassphraseIsMaskedAndReleasedWhenTheDialogCloses) {
  Window window;
  TextPromptRequest passphrase = aPrompt(u"Senha do certificado A1"_s, true);
  passphrase.label = u"Senha"_s;
  auto answer = textPromptDialog(&window.widget, std::move(passphrase));
  // A QPointer turns null when its widget is destroyed, so the test can ask whether the field is
  // gone without touching a deleted object.
  QPointer<QLineEdit> field = window.inCard<QLineEdit>(u"dialogTextField"_s);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  QTest::keyClicks(field, u"s3gr3d0"_s);
  QTest::keyClick(field, Qt::Key_Return);  // Enter confirms
  // Straight after Enter the field may be gone already or may still be waiting for its deletion;
  // in the second case it must no longer hold the passphrase.
  EXPECT_TRUE(!field || field->text().isEmpty());
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QString>(u"s3gr3d0"_s));
  // Carries out the pending deleteLater() calls now. Qt handles those events only at certain
  // points of an event loop, so without this line the next check would depend on timing.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(field);
}

TEST(TextPrompt, AJustificationTakesSeveralLines) {
  Window window;
  auto answer = textPromptDialog(&window.widget, aPrompt(u"Justificativa"_s, false, 3, 5));
  auto* field = window.inCard<QPlainTextEdit>(u"dialogTextField"_s);
  ASSERT_NE(field, nullptr);
  // The bounds are taken from the field's own font, so they hold whatever font the platform
  // supplies. At a line spacing of 15 px the minimum height must be at least 45 px and the maximum
  // at most 91 px, the 16 px leaving room for what surrounds the text.
  const int line = field->fontMetrics().lineSpacing();
  EXPECT_GE(field->minimumHeight(), 3 * line);
  EXPECT_LE(field->maximumHeight(), 5 * line + 16);
  QTest::keyClicks(field, u"primeira"_s);
  QTest::keyClick(field, Qt::Key_Return);  // a new line, not the confirmation
  QTest::keyClicks(field, u"segunda"_s);
  // The card is still open, which shows that Enter did not confirm.
  EXPECT_NE(window.card(), nullptr);
  click(window.inCard<QWidget>(u"dialogConfirm"_s));
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QString>(u"primeira\nsegunda"_s));
}

TEST(ChoiceDialog, AnswersTheChosenText) {
  Window window;
  auto answer =
      choiceDialog(&window.widget, ChoiceRequest(u"Formato do relatorio"_s, {u"CSV"_s, u"PDF"_s}));
  // The choices share one object name, so they are fetched as a list; it follows the order of the
  // children, which makes index 1 the second choice, "PDF".
  const QList<delmora::DButton*> choices =
      window.card()->findChildren<delmora::DButton*>(u"dialogChoice"_s);
  // Ends the test on a wrong count, because the list is indexed next.
  ASSERT_EQ(choices.size(), 2);
  click(choices[1]);
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QString>(u"PDF"_s));
}

// The LC 224 report's format: its text above a text-style "CSV" with a table icon and a filled
// "PDF" with a PDF icon, each answering its own value.
TEST(ChoiceDialog, ShowsItsTextAndEachChoicesStyleAndIcon) {
  // A press closes the dialog, so each choice is tried on a window and a dialog of its own.
  for (const int pressed : {0, 1}) {
    Window window;
    ChoiceRequest request(u"Relatorio LC 224"_s,
                          {Choice(u"csv"_s, u"CSV"_s, ChoiceStyle::Text, ChoiceIcon::Table),
                           Choice(u"pdf"_s, u"PDF"_s, ChoiceStyle::Filled, ChoiceIcon::Pdf)});
    request.message = u"Vendas de 01/04/2025 ate 15/04/2025. Escolha o formato do arquivo."_s;
    // Handed over without a move, since its message is compared with the shown label on the next
    // line.
    auto answer = choiceDialog(&window.widget, request);
    EXPECT_EQ(window.inCard<QLabel>(u"dialogChoiceMessage"_s)->text(), request.message);
    const QList<delmora::DButton*> choices =
        window.card()->findChildren<delmora::DButton*>(u"dialogChoice"_s);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0]->label(), u"CSV"_s);
    EXPECT_EQ(choices[0]->iconName(), delmora::icon::tableChartOutlined);
    EXPECT_EQ(choices[1]->label(), u"PDF"_s);
    EXPECT_EQ(choices[1]->iconName(), delmora::icon::pictureAsPdfOutlined);
    // The variants differ in their fill: none for the text style, the primary for the filled.
    QImage text = choices[0]->grab().toImage(), filled = choices[1]->grab().toImage();
    // The pixel is taken 4 px from the left edge at half height, where the button's fill shows.
    EXPECT_NE(text.pixelColor(4, text.height() / 2), filled.pixelColor(4, filled.height() / 2));
    // The answer is the choice's value and not its label: pressing "CSV" gives "csv".
    click(choices[pressed]);
    EXPECT_EQ(QCoro::waitFor(std::move(answer)),
              std::optional<QString>(pressed == 0 ? u"csv"_s : u"pdf"_s));
  }
}

namespace {

// Stands in for the update's state: whether an install runs, announced on change.
class InstallProgress final : public StatePart {
 public:
  // The value is stored before the notification, so a listener that reads it while being notified
  // sees the new state.
  void set(bool running) {
    installing = running;
    notify();
  }
  bool installing = false;
};

}  // namespace

// The offer's text and its actions, both disabled while an update installs; "Atualizar agora"
// shows the system-update icon and runs the action only after the dialog has closed.
TEST(UpdateOfferDialog, ActionsFollowTheInstallAndAcceptRunsAfterClosing) {
  Window window;
  InstallProgress progress;
  // Starts as true so that the check at the end passes only if the action ran and found no card.
  bool ranWithDialogOpen = true;
  int accepted = 0;
  // The callbacks refer to the test's locals by reference; these stay valid because the task is
  // waited for before the test returns.
  auto task =
      updateOfferDialog(&window.widget, UpdateOffer(
                                            AppUpdateInfo(u"2.0.0"_s, QString(), QString()),
                                            [&]() -> QCoro::Task<> {
                                              ranWithDialogOpen = window.card() != nullptr;
                                              ++accepted;
                                              // This statement is what makes the lambda a
                                              // coroutine, as the Task return type requires.
                                              co_return;
                                            },
                                            [&] { return progress.installing; }, &progress));
  ASSERT_NE(window.card(), nullptr);
  EXPECT_EQ(window.card()->titleLabel()->text(), u"Atualizacao disponivel"_s);
  bool texted = false;
  // The text is searched for among all labels of the card; `|=` keeps a match when the labels
  // after it differ.
  for (QLabel* label : window.card()->findChildren<QLabel*>())
    texted |=
        label->text() ==
        u"Versao 2.0.0 do Tolvara disponivel. O app baixa, valida o SHA256 e reinicia ao concluir."_s;
  EXPECT_TRUE(texted);
  auto* later = window.inCard<delmora::DButton>(u"dialogCancel"_s);
  auto* accept = window.inCard<delmora::DButton>(u"dialogConfirm"_s);
  ASSERT_TRUE(later && accept);
  EXPECT_EQ(later->label(), u"Depois"_s);
  EXPECT_EQ(accept->label(), u"Atualizar agora"_s);
  EXPECT_EQ(accept->iconName(), delmora::icon::systemUpdate.toString());
  EXPECT_TRUE(later->actionable() && accept->actionable());

  // The buttons are checked right after this call with no event processing between, so they have
  // to follow the notification at once.
  progress.set(true);
  EXPECT_FALSE(later->actionable());
  EXPECT_FALSE(accept->actionable());
  // While disabled, the button is tried by mouse and then by key: neither may run the action, and
  // the card must still be open afterwards.
  QTest::mouseClick(accept, Qt::LeftButton);
  EXPECT_EQ(accepted, 0);
  QTest::keyClick(accept, Qt::Key_Return);
  EXPECT_EQ(accepted, 0);
  ASSERT_NE(window.card(), nullptr);
  // The same dialog becomes usable again when the install stops; it does not have to be opened
  // anew.
  progress.set(false);
  EXPECT_TRUE(later->actionable() && accept->actionable());

  QTest::mouseClick(accept, Qt::LeftButton);
  // This task carries no value. It ends after the dialog has closed and the accepted action has
  // run, so the counter and the flag can be read from here on.
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(ranWithDialogOpen);
  EXPECT_EQ(window.card(), nullptr);
}

TEST(FullScreenDialog, CoversTheWindowAndItsCloseButtonGivesNoAnswer) {
  Window window;
  auto dialog = std::make_unique<FullScreenDialog>(u"Historico do produto"_s, u"7891000"_s);
  // Fetched before the dialog is moved into the call below, after which the unique_ptr is null.
  QPointer<QWidget> close = dialog->closeButton();
  auto answer = showFullScreenDialog(&window.widget, std::move(dialog));
  // The card takes the window's whole rectangle, without a margin.
  EXPECT_EQ(window.card()->geometry(), window.widget.rect());
  click(close);
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}

// The dialog is built off the window: its texts take the window's palette once they are on it.
TEST(FullScreenDialog, ItsSubtitleTakesThePaletteOfTheWindowItOpensOn) {
  Window window;
  auto answer = showFullScreenDialog(
      &window.widget, std::make_unique<FullScreenDialog>(u"Historico do produto"_s, u"7891000"_s));
  // The label is picked out by its text, which differs from the title's.
  QLabel* subtitle = nullptr;
  for (QLabel* label : window.card()->findChildren<QLabel*>())
    if (label->text() == u"7891000"_s) subtitle = label;
  ASSERT_NE(subtitle, nullptr);
  EXPECT_TRUE(subtitle->isVisible());
  // The expected colour comes from the light scheme, so the test relies on the window showing the
  // light theme.
  EXPECT_EQ(subtitle->palette().color(QPalette::WindowText),
            AppDelmoraColors::light()->textSecondary);
  window.card()->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}

TEST(FullScreenDialog, ALongBodyScrollsWithItsRowsAtTheirOwnHeights) {
  // A row that would make do with a quarter of its height.
  class Row final : public QWidget {
   public:
    // The wished height is 80 px and the least 20 px, so the row's final height tells whether the
    // layout squeezed it.
    QSize sizeHint() const override { return QSize(200, 80); }
    QSize minimumSizeHint() const override { return QSize(40, 20); }
  };
  Window window;
  auto dialog = std::make_unique<FullScreenDialog>(u"Historico do produto"_s);
  QList<QWidget*> rows;
  // Twenty rows need at least 1600 px at their own height but only 400 px at their least, ignoring
  // spacing, in a window 640 px high. A body that squeezed them could fit them without scrolling,
  // and both checks below would catch that.
  for (int i = 0; i < 20; ++i) {
    // The list keeps borrowed pointers, read further down while the dialog is still open.
    rows.append(new Row);
    dialog->body()->addWidget(rows.last());
  }
  auto answer = showFullScreenDialog(&window.widget, std::move(dialog));
  // Lets the pending layout work finish, as the heights are final only after it.
  QApplication::processEvents();
  QList<int> heights;
  for (const QWidget* row : rows) heights.append(row->height());
  // Comparing whole lists makes a failure print every row's height instead of the first wrong one.
  EXPECT_EQ(heights, QList<int>(rows.size(), 80));
  auto* body = window.inCard<QScrollArea>(u"fullScreenDialogBody"_s);
  ASSERT_NE(body, nullptr);
  EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
  window.card()->dismiss();
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}

TEST(WindowUi, ToastsAndTheMessageBarGoOnTheWindow) {
  Window window;
  Durations durations = Durations::forTests();
  WindowUi ui(durations);
  ui.attach(window.widget);
  ui.toast(ToastKind::Error, u"Opa! A comunicação não funcionou."_s);
  ui.toast(ToastKind::Info, u"Dados liberados"_s, u"Alteracao liberada"_s);
  int toasts = 0;
  // The layer can hold other kinds of overlay, so only the entries that cast to the toast's class
  // are counted.
  for (auto* entry : delmora::OverlayLayer::of(&window.widget).entries())
    if (qobject_cast<delmora::DAlertOverlay*>(entry)) ++toasts;
  EXPECT_EQ(toasts, 2);

  ui.inlineMessage(u"Certificado enviado."_s);
  ui.inlineMessage(u"Certificado removido."_s);
  InlineMessageBar* bar = InlineMessageBar::on(&window.widget);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->message(), u"Certificado removido."_s);  // one bar: the newer replaces it
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height. With a
  // margin of 16 px in a window 640 px high that is 640 - 16 - 1 = 623.
  EXPECT_EQ(bar->geometry().bottom(), window.widget.height() - 16 - 1);
  // The bar goes away by itself; the lookup is repeated until it finds none, and the 10 s only
  // bound a failing run.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return InlineMessageBar::on(&window.widget) == nullptr; }, 10000));
}

TEST(WindowUi, ToastsAndTheMessageBarAreAlertsOfTheWindowWhileShownAndTheirComingIsAnnounced) {
  Window window;
  Durations durations = Durations::forTests();
  WindowUi ui(durations);
  ui.attach(window.widget);
  // Searches the window's accessible tree for a node that is an alert and also has this name, or
  // gives null. It starts from the window at each call, so it serves both to find the alert and to
  // see that it has left.
  const auto alertNamed = [&](const QString& name) {
    return findAccessible(
        QAccessible::queryAccessibleInterface(&window.widget), [&](QAccessibleInterface* node) {
          return node->role() == QAccessible::AlertMessage && node->text(QAccessible::Name) == name;
        });
  };
  // Where the texts end up depends on the message: a toast without a title is named "Aviso" and
  // described by its text, a toast with a title is named by that title, and the bottom message is
  // itself the name, with no description.
  const struct {
    const char* what;
    std::function<void()> show;
    QString name, description;
  } cases[] = {
      {"a success toast",
       [&] { ui.toast(ToastKind::Success, u"Configuracoes salvas. Banco de apoio pronto."_s); },
       u"Aviso"_s, u"Configuracoes salvas. Banco de apoio pronto."_s},
      {"the unlock toast",
       [&] {
         ui.toast(ToastKind::Info, u"Dados liberados para alteracao nesta sessao."_s,
                  u"Alteracao liberada"_s);
       },
       u"Alteracao liberada"_s, u"Dados liberados para alteracao nesta sessao."_s},
      {"the bottom message",
       [&] { ui.inlineMessage(u"Arquivos SPED salvos em /tmp/sped"_s); },
       u"Arquivos SPED salvos em /tmp/sped"_s,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Created before the message is shown, so that it is in place when the events are sent.
    RecordedAccessibleEvents events;
    c.show();
    QAccessibleInterface* alert = alertNamed(c.name);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(QAccessible::Description), c.description);
    // Two separate events are expected for the same object: one that it has appeared, and one that
    // it is an alert to be announced.
    EXPECT_TRUE(events.sent(alert->object(), QAccessible::ObjectShow));
    EXPECT_TRUE(events.sent(alert->object(), QAccessible::Alert));
    // It leaves the tree when it leaves the window: a toast at a click, the message by itself.
    if (auto* toast = qobject_cast<delmora::DAlertOverlay*>(alert->object()->parent()))
      toast->dismiss();
    // The alert is looked up again by name on each pass and the earlier pointer is left alone,
    // because its object may be destroyed while waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertNamed(c.name) == nullptr; }, 10000));
  }
}

namespace {

// Printable in a failure.
std::vector<std::string> names(const QStringList& list) {
  std::vector<std::string> result;
  for (const QString& name : list) result.push_back(name.toStdString());
  return result;
}

// One dialog of the kit, opened on the window; `answer` waits for what it resumed with, as
// text ("none" when dismissed).
struct OpenDialog {
  // To be called once, since it moves the task out and waits for it. The dialog must be closed, or
  // closing, by then, or the wait does not end.
  std::function<QString()> answer;
};

// A std::function needs a copyable callable while a QCoro task can only be moved, so the task is
// kept behind a shared_ptr that the lambda copies. Callers write T out, because it cannot be
// deduced from a plain function passed as `text`.
template <class T>
OpenDialog opened(QCoro::Task<std::optional<T>> task, std::function<QString(const T&)> text) {
  auto shared = std::make_shared<QCoro::Task<std::optional<T>>>(std::move(task));
  return {[shared, text] {
    const std::optional<T> value = QCoro::waitFor(std::move(*shared));
    return value ? text(*value) : u"none"_s;
  }};
}

QString yesNo(const bool& value) {
  return value ? u"true"_s : u"false"_s;
}

// Lets text answers through unchanged, since opened() asks for a converter for every type.
QString same(const QString& value) {
  return value;
}

QString day(const QDate& value) {
  return value.toString(Qt::ISODate);
}

// Gives both days with a slash between, such as "2025-02-10/2025-02-13".
QString days(const DateRange& value) {
  return day(value.start) + u'/' + day(value.end);
}

// The middle day lies well inside the bounds, so the pickers open on it without moving it.
const QDate kFirst(2025, 1, 1), kLast(2025, 3, 31), kDay(2025, 2, 10);

// Every dialog of the kit, by name.
const std::vector<std::pair<QString, std::function<OpenDialog(QWidget*)>>>& kitDialogs() {
  // Built at the first call and kept. The entries hold functions and not dialogs, so each call of
  // one opens a new dialog on the window it is given. The names are the keys by which the tests
  // look up what they expect.
  static const std::vector<std::pair<QString, std::function<OpenDialog(QWidget*)>>> dialogs{
      {u"confirm"_s,
       [](QWidget* w) { return opened<bool>(confirmDialog(w, aConfirmation()), yesNo); }},
      {u"prompt"_s,
       [](QWidget* w) {
         return opened<QString>(textPromptDialog(w, aPrompt(u"Chave"_s, false)), same);
       }},
      {u"passphrase"_s,
       [](QWidget* w) {
         return opened<QString>(textPromptDialog(w, aPrompt(u"Senha"_s, true)), same);
       }},
      {u"justification"_s,
       [](QWidget* w) {
         return opened<QString>(textPromptDialog(w, aPrompt(u"Justificativa"_s, false, 3, 5)),
                                same);
       }},
      {u"date"_s,
       [](QWidget* w) {
         return opened<QDate>(datePicker(w, DatePickRequest(QString(), kDay, kFirst, kLast)), day);
       }},
      {u"range"_s,
       [](QWidget* w) {
         // Opens with a complete range, 10 to 13 February, so that Enter can confirm it without a
         // day being picked first.
         return opened<DateRange>(
             dateRangePicker(
                 w, DateRangeRequest(QString(), DateRange(kDay, kDay.addDays(3)), kFirst, kLast)),
             days);
       }},
      {u"choice"_s,
       [](QWidget* w) {
         return opened<QString>(choiceDialog(w, ChoiceRequest(u"Formato"_s, {u"CSV"_s, u"PDF"_s})),
                                same);
       }},
      {u"update"_s,
       [](QWidget* w) {
         // The offer's task has no value to report, so this flag supplies it: the action sets it,
         // and a task that ends with it unset reads as "none". It is shared because the action and
         // the answer both use it after this function has returned.
         auto accepted = std::make_shared<bool>(false);
         auto task = std::make_shared<QCoro::Task<>>(
             updateOfferDialog(w, UpdateOffer(AppUpdateInfo(u"1.0.2"_s, QString(), QString()),
                                              [accepted]() -> QCoro::Task<> {
                                                *accepted = true;
                                                co_return;
                                              },
                                              {}, {})));
         return OpenDialog{[task, accepted] {
           // The wait has to come first; the flag is settled only once the task has ended.
           QCoro::waitFor(std::move(*task));
           return *accepted ? u"true"_s : u"none"_s;
         }};
       }},
  };
  return dialogs;
}

// The offscreen platform drops the window's activation once after a text prompt closes, which
// a desktop does not: the window is made active again before each dialog.
bool activate(Window& window) {
  // Activation may take effect later than the call, so the function waits for it and returns false
  // when it does not come in time, which the callers assert on.
  window.widget.activateWindow();
  return QTest::qWaitForWindowActive(&window.widget);
}

// The focused widget's name; a calendar's inner parts answer for the calendar.
QString focusName(const delmora::ModalCard* card) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || !card->isAncestorOf(focused)) return u"(outside)"_s;
  // Walks up from the focused widget towards the card. Inside a calendar the result joins both
  // names, as in "dialogCalendar.qt_calendar_calendarview"; elsewhere it is the widget's own name.
  for (QWidget* at = focused; at && at != card; at = at->parentWidget())
    if (qobject_cast<QCalendarWidget*>(at)) return at->objectName() + u'.' + focused->objectName();
  return focused->objectName();
}

// From the focus the dialog opened with, Tab until it comes back.
QStringList tabRound(const delmora::ModalCard* card) {
  QWidget* const start = QApplication::focusWidget();
  QStringList round{focusName(card)};
  // The limit of 20 ends the walk when Tab does not lead back to the start; the longest round
  // expected here has three stops.
  for (int i = 0; i < 20 && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Compares the widget and not its name, because the choice dialog's buttons share one name and
    // the round would seem closed after the first step. The start is not added a second time.
    if (QApplication::focusWidget() == start) break;
    round << focusName(card);
  }
  return round;
}

}  // namespace

// Tab goes from the focus a dialog opens with through its fields, then its buttons, and round
// again; nothing outside the dialog is reached.
TEST(DialogKit, TabWalksEachDialogsFieldsThenItsButtons) {
  const QStringList buttons{u"dialogCancel"_s, u"dialogConfirm"_s};
  // The calendar is one stop: its arrows move the day, Page Up and Page Down the month.
  const QString calendar = u"dialogCalendar.qt_calendar_calendarview"_s;
  // Each list begins with the widget the dialog opens on, so the confirmation and the update
  // offer, which open on the confirming button, list it before the cancelling one. Every dialog of
  // the kit needs an entry, as at() throws for a name it does not find.
  const std::map<QString, QStringList> rounds{
      {u"confirm"_s, {u"dialogConfirm"_s, u"dialogCancel"_s}},
      {u"prompt"_s, QStringList{u"dialogTextField"_s} + buttons},
      {u"passphrase"_s, QStringList{u"dialogTextField"_s} + buttons},
      {u"justification"_s, QStringList{u"dialogTextField"_s} + buttons},
      {u"date"_s, QStringList{calendar} + buttons},
      {u"range"_s, QStringList{calendar} + buttons},
      {u"choice"_s, {u"dialogChoice"_s, u"dialogChoice"_s}},
      {u"update"_s, {u"dialogConfirm"_s, u"dialogCancel"_s}},
  };
  Window window;
  for (const auto& [name, open] : kitDialogs()) {
    ASSERT_TRUE(activate(window)) << name.toStdString();
    OpenDialog dialog = open(&window.widget);
    ASSERT_NE(window.card(), nullptr) << name.toStdString();
    EXPECT_EQ(names(tabRound(window.card())), names(rounds.at(name))) << name.toStdString();
    ASSERT_NE(QApplication::focusWidget(), nullptr) << name.toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Ends the test if a card is left open: the answer on the next line would wait for it, and the
    // window is used again for the next dialog.
    ASSERT_EQ(window.card(), nullptr) << name.toStdString();  // Esc dismisses every one
    EXPECT_EQ(dialog.answer(), u"none"_s) << name.toStdString();
  }
}

// Enter where the dialog opens answers as its confirming button does; Enter on the focused
// cancelling button does what that button does.
TEST(DialogKit, EnterDoesWhatTheFocusedOrDefaultButtonDoes) {
  // The choice dialog has no cancelling button, so its focus stays on the first choice and both
  // columns hold "CSV". The date and the range are those the dialogs open with.
  const std::map<QString, std::pair<QString, QString>> answers{
      // dialog: (Enter at the opening focus, Enter on the cancelling button)
      {u"confirm"_s, {u"true"_s, u"false"_s}},
      {u"prompt"_s, {u"abc"_s, u"none"_s}},
      {u"passphrase"_s, {u"abc"_s, u"none"_s}},
      {u"date"_s, {u"2025-02-10"_s, u"none"_s}},
      {u"range"_s, {u"2025-02-10/2025-02-13"_s, u"none"_s}},
      {u"choice"_s, {u"CSV"_s, u"CSV"_s}},
      {u"update"_s, {u"true"_s, u"none"_s}},
  };
  Window window;
  for (const auto& [name, open] : kitDialogs()) {
    const auto expected = answers.find(name);
    if (expected == answers.end()) continue;  // the justification's Enter is a new line
    // An answer closes the dialog, so it is opened once for each of the two checks.
    for (bool onCancel : {false, true}) {
      ASSERT_TRUE(activate(window)) << name.toStdString();
      OpenDialog dialog = open(&window.widget);
      delmora::ModalCard* card = window.card();
      ASSERT_NE(card, nullptr) << name.toStdString();
      // Matches the one-line prompts alone; the other dialogs have no line edit of this name and
      // skip the typing.
      if (auto* field = card->findChild<QLineEdit*>(u"dialogTextField"_s))
        QTest::keyClicks(field, u"abc"_s);
      if (onCancel) {
        if (auto* cancel = card->findChild<QWidget*>(u"dialogCancel"_s))
          cancel->setFocus(Qt::TabFocusReason);
      }
      ASSERT_NE(QApplication::focusWidget(), nullptr) << name.toStdString();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // Checked before the answer is asked for, because with the card still open that wait would
      // not end.
      ASSERT_EQ(window.card(), nullptr) << name.toStdString() << (onCancel ? " on cancel" : "");
      EXPECT_EQ(dialog.answer(), onCancel ? expected->second.second : expected->second.first)
          << name.toStdString() << (onCancel ? " on cancel" : "");
    }
  }
}
