/*
 * Keeps the current view, the stored dismissal of the settings and the editing unlock, and
 * notifies when one of them changes what is shown. The dismissal is read from the preferences by
 * readDismissal, which does not notify; until then it counts as false and
 * showSettingsAutomatically would open the settings.
 */
#include "app/state/navigation/navigation.h"

#include "app/build_config.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kUnlockTaps = TOLVARA_UNLOCK_TAPS;
}

Navigation::Navigation(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

void Navigation::readDismissal() {
  m_settingsDismissed = m_context.preferences.boolean(prefkey::kSettingsDismissed).value_or(false);
}

void Navigation::selectView(MonitorView view) {
  // Choosing the view already shown notifies nobody.
  if (view == m_currentView) return;
  m_currentView = view;
  notify();
}

void Navigation::showSettingsAutomatically() {
  if (!m_settingsDismissed) selectView(MonitorView::Settings);
}

QCoro::Task<> Navigation::closeSettings() {
  const auto guard = lifeGuard();
  const Result<void> written =
      co_await m_context.preferences.setBoolean(prefkey::kSettingsDismissed, true);
  if (!guard || !written) co_return;
  m_settingsDismissed = true;
  // Assigned directly instead of through selectView, so flag and view share one notification.
  if (m_currentView == MonitorView::Settings) m_currentView = MonitorView::Products;
  notify();
}

void Navigation::handleVersionTap() {
  // Once unlocked, the short circuit stops the counting. Taps below the limit change nothing
  // visible and do not notify.
  if (m_editingUnlocked || ++m_versionTapCount < kUnlockTaps) return;
  m_editingUnlocked = true;
  notify();
  m_context.ui.toast(ToastKind::Info, u"Dados liberados para alteracao nesta sessao."_s,
                     u"Alteracao liberada"_s);
}
