/*
 * Drives toast alerts through a real window and checks what users would notice: place, stacking,
 * timing and completion. A DAlert call puts a DAlertOverlay into the window's OverlayLayer,
 * Window::toasts reads the entries back in layer order, and expire or a mouse click sends one
 * away. Removal is awaited with qWaitFor because it goes through the event loop. The motion given
 * to Window decides whether a toast has an exit phase that a test can act in. The card test needs
 * no window, as it measures DNotificationCard directly.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <QFontInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "gallery/tests/themed_window.h"

using namespace Qt::StringLiterals;
using delmora::DAlert;
using delmora::DAlertOverlay;
using delmora::OverlayLayer;

namespace {

// A desktop-sized window with its toasts.
struct Window : ThemedWindow {
  QWidget& widget = window;
  explicit Window(delmora::Motion motion = delmora::Motion::still())
      : ThemedWindow(QSize(1600, 900), motion) {}
  // Keeps the layer's order and drops entries that are not toasts, so index 0 is the one shown
  // first. The pointers are valid only while their toasts live; call it again after any wait that
  // may remove one.
  QList<DAlertOverlay*> toasts() const {
    QList<DAlertOverlay*> result;
    for (auto* entry : OverlayLayer::of(const_cast<QWidget*>(&widget)).entries())
      if (auto* toast = qobject_cast<DAlertOverlay*>(entry)) result.append(toast);
    return result;
  }
};

// Makes a toast's 3 s run out now.
void expire(DAlertOverlay* toast) {
  // The timer is found by its object name, so renaming it breaks this helper. An interval of 0
  // fires on the next pass of the event loop, not inside this call, so callers have to wait for
  // the effect.
  toast->findChild<QTimer*>(u"dismissTimer"_s)->start(0);
}

delmora::Motion slowExit() {
  delmora::Motion motion = delmora::Motion::still();
  // Only the toast's exit gets a duration, which leaves a 400 ms window in which the toast is
  // leaving but still there to be clicked.
  motion.toastOut = 400;
  return motion;
}

}  // namespace

TEST(DAlert, TwoToastsShareThePlaceTheNewerOnTopEachOnItsOwnTimer) {
  Window window;
  DAlert::showError(&window.widget, u"Primeiro"_s);
  // The gap makes the first timer start earlier, which gives the comparison of remaining times
  // below a definite direction.
  QTest::qWait(20);
  DAlert::showWarning(&window.widget, u"Segundo"_s);
  ASSERT_EQ(window.toasts().size(), 2);
  DAlertOverlay* first = window.toasts()[0];
  DAlertOverlay* second = window.toasts()[1];
  // Toasts overlap exactly instead of forming a column. With equal geometry the child order
  // decides which is seen, since Qt paints later siblings above earlier ones.
  EXPECT_EQ(first->geometry(), second->geometry());
  const QObjectList& children = window.widget.children();
  EXPECT_GT(children.indexOf(second), children.indexOf(first));
  for (DAlertOverlay* toast : {first, second}) {
    EXPECT_TRUE(toast->dismissTimer().isActive());
    EXPECT_EQ(toast->dismissTimer().interval(), 3000);
  }
  EXPECT_GE(second->dismissTimer().remainingTime(), first->dismissTimer().remainingTime());

  // Ending the first toast must neither remove the second nor stop its timer.
  expire(first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.toasts().size() == 1; }));
  EXPECT_EQ(window.toasts()[0], second);
  EXPECT_TRUE(second->dismissTimer().isActive());
  expire(second);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.toasts().isEmpty(); }));
}

TEST(DAlert, ACardSitsAtTheTopCentreAndLeavesTheRestOfTheWindowUsable) {
  Window window;
  auto* below = new QWidget(&window.widget);
  // This widget fills the window, so childAt finds it wherever no toast is in the way.
  below->setGeometry(window.widget.rect());
  below->show();
  DAlert::showInfo(&window.widget, u"Dados liberados para alteracao nesta sessao."_s,
                   u"Alteracao liberada"_s);
  DAlertOverlay* toast = window.toasts().value(0);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->geometry().top(), 8);
  EXPECT_EQ(toast->width(), 520);
  // The centred left edge is (1600 - 520) / 2 = 540.
  EXPECT_EQ(toast->geometry().left(), (1600 - 520) / 2);
  EXPECT_EQ(window.widget.childAt(toast->geometry().center()), toast);
  EXPECT_EQ(window.widget.childAt(20, 20), below);
  // x = 800 lies within the card's span of 540 to 1059, but y = 400 is far beneath it, so the
  // toast must take clicks on its card alone and not on the strip below.
  EXPECT_EQ(window.widget.childAt(800, 400), below);
  // A widget added later does not cover the toast.
  auto* later = new QWidget(&window.widget);
  // Qt places a new child above its existing siblings, so this holds only if the toast is raised
  // again after the addition.
  later->setGeometry(window.widget.rect());
  later->show();
  EXPECT_EQ(window.widget.childAt(toast->geometry().center()), toast);
}

TEST(DAlert, AClickOnALeavingToastDoesNothingFurther) {
  Window window(slowExit());
  int completions = 0;
  DAlert::showSuccess(&window.widget, u"Salvo."_s).then(&window.widget, [&] { ++completions; });
  DAlertOverlay* toast = window.toasts().value(0);
  ASSERT_NE(toast, nullptr);
  QTest::mouseClick(toast, Qt::LeftButton);
  EXPECT_TRUE(toast->dismissing());
  // Both the second click and the forced timeout arrive during the 400 ms exit. Neither may
  // complete the alert a second time.
  QTest::mouseClick(toast, Qt::LeftButton);
  expire(toast);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.toasts().isEmpty(); }, 10000));
  // The wait above ends as soon as the toast is gone. These extra 50 ms give a wrongly repeated
  // completion time to show up in the count.
  QTest::qWait(50);
  EXPECT_EQ(completions, 1);
}

TEST(DAlert, TheSuccessCompletionCompletesOnceAfterTheCardLeft) {
  for (const bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "click" : "timer");
    Window window;
    int completions = 0;
    const delmora::Completion completion = DAlert::showSuccess(&window.widget, u"Pronto."_s);
    completion.then(&window.widget, [&] { ++completions; });
    DAlertOverlay* toast = window.toasts().value(0);
    ASSERT_NE(toast, nullptr);
    // Showing the card must not count as completing; that happens only once the card has been sent
    // away.
    EXPECT_FALSE(completion.isComplete());
    if (byClick)
      QTest::mouseClick(toast, Qt::LeftButton);
    else
      expire(toast);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completion.isComplete(); }));
    // Checked without another wait: whoever is told of the completion can rely on the toast having
    // left the layer already.
    EXPECT_TRUE(window.toasts().isEmpty());
    EXPECT_EQ(completions, 1);
    // Waiting on a completion that is already complete has to return, or the test would hang here.
    QCoro::waitFor(completion.wait());
    int late = 0;
    completion.then(&window.widget, [&] { ++late; });
    // No event loop runs between then and this check, so a callback added late must be called
    // inside then itself.
    EXPECT_EQ(late, 1);
  }
}

TEST(DNotificationCard, TwoMessageLinesAtMostAndATitleThatIsNeverCut) {
  const QString longText =
      u"A comunicacao com o monitor local falhou durante o envio dos "
      u"produtos; verifique a conexao com o Trelmo e tente novamente em "
      u"alguns instantes, pois a fila de envio continua aguardando."_s;
  // The same long text serves as title and message, so the two cutting rules are compared at one
  // width, 520.
  delmora::DNotificationCard card(Qt::red, longText, longText, u"error"_s);
  const QStringList lines = card.messageLines(520);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(u'…')) << lines[1].toStdString();
  // The first line is an untouched start of the text; the ellipsis belongs to the last line.
  EXPECT_TRUE(longText.startsWith(lines[0]));
  const QStringList title = card.titleLines(520);
  EXPECT_GT(title.size(), 2);
  // Joining with single spaces gives the whole text back, which proves that the title breaks at
  // spaces and loses no word.
  EXPECT_EQ(title.join(u' '), longText);
  // QFontInfo reports the font that was really matched, not the one requested, so a silent
  // fallback to another family fails here.
  EXPECT_EQ(QFontInfo(card.titleFont()).family(), u"Inter"_s);
  EXPECT_EQ(QFontInfo(card.titleFont()).weight(), 600);

  delmora::DNotificationCard shortCard(Qt::red, u"Aviso"_s, u"Salvo."_s, u"error"_s);
  EXPECT_EQ(shortCard.messageLines(520), QStringList{u"Salvo."_s});
  delmora::DNotificationCard empty(Qt::red, u"Aviso"_s, QString(), u"error"_s);
  EXPECT_TRUE(empty.messageLines(520).isEmpty());
  // The sum is 74, the least height a card keeps even when it has no message lines.
  EXPECT_GE(empty.heightForWidth(520), 4 + 8 + 10 + 32 + 8 + 8 + 4);
}

TEST(DAlert, InfoTakesTheThemesPrimaryTheOtherKindsKeepTheirColours) {
  Window window;
  delmora::Theme dark = delmora::DelmoraTheme::light();
  dark.brightness = delmora::Brightness::Dark;
  dark.colors = delmora::seedColorScheme(delmora::Brightness::Dark);
  dark.motion = delmora::Motion::still();
  // The theme is installed before the toasts are shown, so they are created under the dark
  // colours.
  delmora::ThemeScope::install(window.widget, dark);
  DAlert::showInfo(&window.widget, u"m"_s, u"t"_s);
  DAlert::showError(&window.widget, u"m"_s);
  DAlert::showWarning(&window.widget, u"m"_s);
  DAlert::showSuccess(&window.widget, u"m"_s);
  const QList<DAlertOverlay*> toasts = window.toasts();
  ASSERT_EQ(toasts.size(), 4);
  EXPECT_EQ(toasts[0]->card().kindColor(), dark.colors.primary);
  // Guards the check above: if both themes had the same primary, a toast that ignored the
  // installed theme would pass unnoticed.
  EXPECT_NE(dark.colors.primary, delmora::DelmoraTheme::light().colors.primary);
  EXPECT_EQ(toasts[0]->card().title(), u"t"_s);
  EXPECT_EQ(toasts[1]->card().kindColor(), QColor(u"#D32F2F"_s));
  EXPECT_EQ(toasts[2]->card().kindColor(), QColor(u"#FFC107"_s));
  EXPECT_EQ(toasts[3]->card().kindColor(), QColor(u"#43A047"_s));
  // The three kinds shown without a title argument fall back to this one.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(toasts[i]->card().title(), u"Aviso"_s);
}
