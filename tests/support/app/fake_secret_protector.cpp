/*
 * Keeps the secret readable inside its token, so unprotect can undo protect with no stored state.
 */
#include "tests/support/app/fake_secret_protector.h"

using namespace Qt::StringLiterals;

QString FakeSecretProtector::tokenFor(const QString& secret) {
  return u"fake:"_s + QString::fromLatin1(secret.toUtf8().toBase64());
}

QCoro::Task<Result<QString>> FakeSecretProtector::protect(QString secret) {
  // Noted before the keyring check, so a refused call is listed too.
  protectedSecrets.append(secret);
  if (!keyringAvailable) co_return Failure::exception(u"no keyring"_s);
  co_return tokenFor(secret);
}

QCoro::Task<std::optional<QString>> FakeSecretProtector::unprotect(QString token) {
  // The prefix has five characters, which mid(5) drops.
  if (!keyringAvailable || !token.startsWith(u"fake:"_s)) co_return std::nullopt;
  co_return QString::fromUtf8(QByteArray::fromBase64(token.mid(5).toLatin1()));
}
