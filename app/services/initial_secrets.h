#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class Preferences;
class SecretProtector;

// What the central state starts with that only an asynchronous read can give: the stored ERP
// password, unprotected before the window is built (empty when absent or unreadable).
struct InitialSecrets {
  QString trelmoPassword;
};

QCoro::Task<InitialSecrets> readInitialSecrets(const Preferences& preferences,
                                               SecretProtector& protector);
