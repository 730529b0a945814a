/*
 * Checks how the design system's buttons run an action and what they show meanwhile. A click or
 * key starts the action set by setAction; if that returns a QCoro task still waiting, the button
 * stays busy and refuses presses until the task ends. Tests hold a task open with a Gate and
 * release it by emitting opened, then wait for busy to clear. Every released task refers to the
 * test's locals, so the gate and counter have to outlive it.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "gallery/tests/gate.h"
#include "gallery/tests/themed_window.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;
using delmora::DPressable;

namespace {

// Counts a run before suspending, so the counter tells how many runs were started, not how many
// finished. The pointers are used across the suspension, so what they point to must live until the
// gate opens.
QCoro::Task<> waitAtGate(Gate* gate, int* runs, bool fail) {
  ++*runs;
  // Only an emission that comes after this point resumes the task; a signal sent earlier is not
  // remembered.
  co_await qCoro(gate, &Gate::opened);
  if (fail) throw std::runtime_error("the backend refused");
}

// Never suspends, and a QCoro task starts running when called, so the caller receives a task that
// is already finished.
QCoro::Task<> finishedAtOnce(int* runs) {
  ++*runs;
  co_return;
}

using ButtonsHost = ThemedWindow;

using Factory = std::function<DPressable*(QWidget*)>;
// Lets one test body run against each kind of button through the shared DPressable interface. The
// parent passed in owns the new widget.
const std::pair<const char*, Factory> kButtons[] = {
    {"DButton", [](QWidget* p) { return new DButton(u"Salvar"_s, DButtonVariant::Filled, p); }},
    {"DIconButton",
     [](QWidget* p) {
       return new delmora::DIconButton(delmora::icon::settingsOutlined, u"Configuracoes"_s, p);
     }},
    {"DActionButton",
     [](QWidget* p) {
       return new delmora::DActionButton(delmora::icon::closeRounded, u"Limpar"_s, p);
     }},
};

}  // namespace

TEST(DesignSystemButtons, APendingActionRunsOnceAndKeepsTheButtonBusyUntilItEnds) {
  for (const auto& [name, make] : kButtons) {
    SCOPED_TRACE(name);
    ButtonsHost host;
    Gate gate;
    int runs = 0;
    DPressable* button = make(&host.window);
    button->setAction([&] { return waitAtGate(&gate, &runs, false); });
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click lands while the first run is still held at the gate, so it must be dropped
    // and not queued: the count is still 1 here, and 2 only after a later click.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button->busy());
    EXPECT_FALSE(button->actionable());
    EXPECT_EQ(button->cursor().shape(), Qt::ForbiddenCursor);
    emit gate.opened();
    // The task may be resumed and finished through the event loop, so the idle state is awaited
    // rather than checked directly after the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->busy(); }));
    EXPECT_TRUE(button->actionable());
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    // The second run ends too, before the gate and the button go.
    emit gate.opened();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->busy(); }));
  }
}

TEST(DesignSystemButtons, AFailingActionReturnsTheButtonToIdle) {
  ButtonsHost host;
  Gate gate;
  int runs = 0;
  auto* button = new DButton(u"Consultar SEFAZ"_s, DButtonVariant::Outlined, &host.window);
  // With fail set, the task throws after the gate opens. The exception must end the busy state
  // just as a normal return does, and must not escape to the test.
  button->setAction([&] { return waitAtGate(&gate, &runs, true); });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(button->loading());
  emit gate.opened();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button->busy(); }));
  EXPECT_FALSE(button->loading());
  EXPECT_EQ(button->contentOpacity(), 1);
}

TEST(DesignSystemButtons, APlainActionOrAnAlreadyFinishedTaskNeverSpins) {
  ButtonsHost host;
  int runs = 0;
  auto* plain = new DButton(u"Atualizar"_s, DButtonVariant::Text, &host.window);
  plain->setAction([&] { ++runs; });
  // Each click finds the button idle again because a plain action is over when the click returns,
  // so three clicks give three runs.
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_FALSE(plain->loading());
  }
  EXPECT_EQ(runs, 3);

  auto* ready = new DButton(u"Atualizar"_s, DButtonVariant::Text, &host.window);
  ready->setAction([&] { return finishedAtOnce(&runs); });
  QTest::mouseClick(ready, Qt::LeftButton);
  EXPECT_EQ(runs, 4);
  // Checked straight after the click, with no event loop in between: a task that is finished on
  // return must not leave the button busy even briefly. The counter is shared with the plain
  // button, hence 3 + 1 = 4.
  EXPECT_FALSE(ready->busy());
}

TEST(DesignSystemButtons, TheOwnersLoadingFlagShowsTheSpinnerAndRefusesPresses) {
  ButtonsHost host;
  int runs = 0;
  auto* button = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  button->setAction([&] { ++runs; });
  // Here the owner sets the flag and no action is running, yet presses must be refused in the same
  // way.
  button->setLoading(true);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(button->loading());
  // The label is made invisible rather than removed while the spinner shows, and comes back at
  // full opacity afterwards.
  EXPECT_EQ(button->contentOpacity(), 0);
  button->setLoading(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(button->contentOpacity(), 1);
}

TEST(DesignSystemButtons, ALabelChangeWhileBusyKeepsTheSpinnerCentredAndTheWidthFollows) {
  ButtonsHost host;
  Gate gate;
  int runs = 0;
  auto* button = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  button->setAction([&] { return waitAtGate(&gate, &runs, false); });
  button->resize(button->sizeHint());
  QTest::mouseClick(button, Qt::LeftButton);
  // Measured while the button is already busy, so the difference below comes from the label alone.
  const int before = button->sizeHint().width();
  button->setLabel(u"Salvando alteracoes"_s);
  const QFontMetricsF metrics(button->labelFont());
  // Each text width is rounded up before subtracting, because the hint rounds the text and adds
  // fixed room. For example, widths of 120.3 and 40.6 give 121 - 41 = 80, whereas rounding the
  // difference 79.7 proves nothing about the hints in general.
  EXPECT_EQ(button->sizeHint().width() - before,
            qCeil(metrics.horizontalAdvance(u"Salvando alteracoes"_s)) -
                qCeil(metrics.horizontalAdvance(u"Salvar"_s)));
  // No layout manages the button here, so the new hint is applied by hand before the spinner's
  // place is checked.
  button->resize(button->sizeHint());
  EXPECT_EQ(button->spinnerRect().center(), QRectF(button->rect()).center());
  EXPECT_EQ(button->spinnerRect().size(), QSizeF(16, 16));
  EXPECT_TRUE(button->busy());
  emit gate.opened();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button->busy(); }));
}

TEST(DesignSystemButtons, AButtonWhoseScreenClosesMidActionIsLeftAlone) {
  Gate gate;
  int runs = 0;
  // The host is on the heap so that it can be destroyed in the middle of the test, while the gate
  // and the counter, declared before it, live on.
  auto host = std::make_unique<ButtonsHost>();
  auto* button = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host->window);
  QPointer<DButton> watch(button);
  button->setAction([&] { return waitAtGate(&gate, &runs, false); });
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(button->busy());
  // Destroying the window deletes its child button while the action is still suspended at the
  // gate.
  host.reset();
  EXPECT_TRUE(watch.isNull());
  // Resumes the task after its button is gone. Whatever follows the action must notice that and
  // not touch the deleted widget.
  emit gate.opened();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST(DesignSystemButtons, BusyKeepsTheColoursOneThatCannotActTakesTheDisabledOnesAndTheBoxFits) {
  ButtonsHost host;
  Gate gate;
  int runs = 0;
  // Reads a pixel 3 px from the left edge at half height, which shows the fill and not the label.
  const auto sample = [](DButton* button) {
    return button->grab().toImage().pixelColor(3, button->height() / 2);
  };
  auto* idle = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  idle->setAction([] {});
  // This button never gets an action. It is expected to look and behave like the disabled one
  // although it is still enabled.
  auto* without = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  auto* disabled = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  disabled->setAction([] {});
  disabled->setEnabled(false);
  auto* busy = new DButton(u"Salvar"_s, DButtonVariant::Filled, &host.window);
  busy->setAction([&] { return waitAtGate(&gate, &runs, false); });
  QTest::mouseClick(busy, Qt::LeftButton);
  // All four get their own hint as size, so the samples are taken at matching places.
  for (DButton* button : {idle, without, disabled, busy}) button->resize(button->sizeHint());
  EXPECT_EQ(sample(idle), sample(busy));
  EXPECT_NE(sample(idle), sample(without));
  EXPECT_EQ(sample(without), sample(disabled));
  const delmora::ColorScheme& colors = delmora::DelmoraTheme::light().colors;
  EXPECT_EQ(without->background(), delmora::withOpacity(colors.onSurface, 0.12));
  EXPECT_EQ(without->foreground(), delmora::withOpacity(colors.onSurface, 0.38));
  EXPECT_EQ(busy->background(), colors.primary);
  EXPECT_EQ(without->cursor().shape(), Qt::ForbiddenCursor);
  EXPECT_FALSE(without->actionable());
  EXPECT_FALSE(disabled->actionable());

  const QFontMetricsF metrics(idle->labelFont());
  EXPECT_EQ(idle->sizeHint().width(), qCeil(metrics.horizontalAdvance(u"Salvar"_s)) + 36);
  // The height is 46 until the font needs more: with a font height of 16 the two terms are equal,
  // and 17.4 gives 30 + 18 = 48.
  EXPECT_EQ(idle->sizeHint().height(), qMax(46, 30 + qCeil(metrics.height())));
  auto* withIcon = DButton::outlined(delmora::icon::refreshRounded, u"Salvar"_s, &host.window);
  // An icon widens the button by 26 px whatever the label is.
  EXPECT_EQ(withIcon->sizeHint().width(), idle->sizeHint().width() + 26);
  emit gate.opened();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !busy->busy(); }));
}

TEST(DesignSystemButtons, EnterAndSpacePressAFocusedButtonOnlyWhileItCanAct) {
  for (const auto& [name, make] : kButtons) {
    // Return and Enter are separate key codes in Qt, so handling one does not cover the other.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      SCOPED_TRACE(std::string(name) + " key " + std::to_string(int(key)));
      ButtonsHost host;
      int runs = 0;
      DPressable* button = make(&host.window);
      button->setAction([&] { ++runs; });
      button->show();
      button->setFocus(Qt::TabFocusReason);
      // Focus arrives only once the window is active, which may take some passes of the event
      // loop.
      ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
      QTest::keyClick(button, key);
      EXPECT_EQ(runs, 1);
      // Taken out of use while focused: the keys reach nothing.
      button->clearAction();
      QTest::keyClick(button, key);
      // The action is put back so that the disabled state alone is what stops the next key.
      button->setAction([&] { ++runs; });
      button->setEnabled(false);
      QTest::keyClick(button, key);
      EXPECT_EQ(runs, 1);
    }
  }
}
