#pragma once

#include <QCoro/QCoroTask>

#include "app/helpers/state_part.h"
#include "app/services/app_update_info.h"

struct AppContext;

// The app's own update: one silent check a start, the offer, and the download handed to the
// platform's installer. Each runs once at a time; only the offer's dialog reads the flags.
class SelfUpdate final : public StatePart {
  Q_OBJECT
 public:
  explicit SelfUpdate(AppContext& context, QObject* parent = nullptr);

  bool checkingUpdate() const { return m_checkingUpdate; }
  bool installingUpdate() const { return m_installingUpdate; }

  // Reads the manifest and offers a newer package; a failure shows nothing.
  QCoro::Task<> checkForApplicationUpdate();
  // The offer's dialog, not awaited by the check.
  void showAppUpdateDialog(AppUpdateInfo info);
  // Downloads and verifies the package and hands it to the installer, a toast saying which
  // prompt comes next; any failure is an error toast and the app stays as it was.
  QCoro::Task<> downloadAndInstallApplicationUpdate(AppUpdateInfo info);

 signals:
  // The installer has taken over: the app is to end now, with exit code 0.
  void installerStarted();

 private:
  void setChecking(bool checking);
  void setInstalling(bool installing);

  AppContext& m_context;
  bool m_checkingUpdate = false;
  bool m_installingUpdate = false;
};
