#include "bench/app/shown_window.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace {

// A layout activated by its posted request may post one to its parent; the products table
// needs four rounds, and rounds that find nothing left cost nothing.
constexpr int kLayoutRounds = 6;

}  // namespace

ShownWindow::ShownWindow(QSize size) {
  delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
  // No animation is left running to be painted by a later frame.
  theme.motion = delmora::Motion::still();
  delmora::ThemeScope::install(m_window, theme);
  auto* column = new QVBoxLayout(&m_window);
  column->setContentsMargins(0, 0, 0, 0);
  m_window.resize(size);
}

bool ShownWindow::show(QWidget* content) {
  m_window.layout()->addWidget(content);
  m_window.show();
  if (!QTest::qWaitForWindowExposed(&m_window)) return false;
  settle();
  return true;
}

void ShownWindow::settle() {
  // What the event loop delivers next: the layout requests, and the update request that paints
  // the widgets they and the change made dirty into the backing store and flushes it.
  for (int round = 0; round < kLayoutRounds; ++round) QCoreApplication::sendPostedEvents();
  // Then the paint of whatever the last round still moved, so it is drawn in this frame rather
  // than left for the next one. Only what is dirty: the frame paints once, as the app's does.
  QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
}
