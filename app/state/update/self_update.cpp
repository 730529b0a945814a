#include "app/state/update/self_update.h"

#include <QPointer>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/http_client.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/services/app_update_service.h"
#include "app/services/update_installer.h"

using namespace Qt::StringLiterals;

namespace {

// What the operator is told once the package is verified: who will ask next.
QString downloadedMessage(InstallElevation elevation) {
  switch (elevation) {
    case InstallElevation::WindowsPrompt:
      return u"O instalador vai pedir permissao do Windows para concluir."_s;
    case InstallElevation::SystemPrompt:
      return u"O instalador vai pedir permissao do sistema para concluir."_s;
    case InstallElevation::None:
      break;
  }
  return u"O instalador vai concluir a atualizacao."_s;
}

// The offer's accepting action: nothing once the state has gone.
QCoro::Task<> acceptOffer(QPointer<SelfUpdate> update, AppUpdateInfo info) {
  if (!update || !update->alive()) co_return;
  co_await update->downloadAndInstallApplicationUpdate(std::move(info));
}

}  // namespace

SelfUpdate::SelfUpdate(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

void SelfUpdate::setChecking(bool checking) {
  m_checkingUpdate = checking;
  notify();
}

void SelfUpdate::setInstalling(bool installing) {
  m_installingUpdate = installing;
  notify();
}

QCoro::Task<> SelfUpdate::checkForApplicationUpdate() {
  // The window may have closed before the check was due.
  if (!alive() || m_checkingUpdate) co_return;
  setChecking(true);
  const auto guard = lifeGuard();
  AppUpdateService service(m_context.http, AppUpdateSettings::forThisApp(m_context.urls));
  const Result<std::optional<AppUpdateInfo>> found = co_await service.checkForUpdate();
  if (!guard) co_return;
  setChecking(false);
  if (found && *found) showAppUpdateDialog(**found);
}

void SelfUpdate::showAppUpdateDialog(AppUpdateInfo info) {
  const QPointer<SelfUpdate> self(this);
  UpdateOffer offer(
      info, [self, info] { return acceptOffer(self, info); },
      [self] { return self && self->installingUpdate(); }, self.get());
  m_context.ui.showUpdateOffer(std::move(offer));
}

QCoro::Task<> SelfUpdate::downloadAndInstallApplicationUpdate(AppUpdateInfo info) {
  if (m_installingUpdate) co_return;
  setInstalling(true);
  const auto guard = lifeGuard();
  AppUpdateService service(m_context.http, AppUpdateSettings::forThisApp(m_context.urls));
  const Result<QString> package = co_await service.downloadAndVerify(info);
  if (!guard) co_return;
  Result<void> installed;
  if (!package) {
    installed = package.failure();
  } else {
    UpdateInstaller& installer = m_context.updateInstaller;
    m_context.ui.toast(ToastKind::Info, downloadedMessage(installer.elevation()),
                       u"Atualizacao baixada"_s);
    installed = co_await installer.install(std::move(info), *package);
    if (!guard) co_return;
  }
  if (installed) {
    // The app ends from here; the flag stays set, so nothing starts the update again.
    emit installerStarted();
    co_return;
  }
  m_context.ui.toast(ToastKind::Error, u"Nao foi possivel atualizar agora: "_s +
                                           formatConnectionError(installed.failure()));
  setInstalling(false);
}
