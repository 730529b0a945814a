#include "app/platform/linux/keyring_secret_protector.h"

#include <qt6keychain/keychain.h>
#include <QCoro/QCoroSignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"tolvara"_s;

// Runs a keychain job to its end; the job is owned here, not deleted by the library. A job
// without a backend may finish inside start(), so the end is watched before it starts.
template <class JobType>
QCoro::Task<std::unique_ptr<JobType>> run(std::unique_ptr<JobType> job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  bool finished = false;
  QObject::connect(job.get(), &QKeychain::Job::finished, job.get(),
                   [&finished] { finished = true; });
  job->start();
  if (!finished) co_await qCoro(job.get(), &QKeychain::Job::finished);
  co_return job;
}

}  // namespace

KeyringSecretProtector::KeyringSecretProtector(QString key) : m_key(std::move(key)) {}

const QString& KeyringSecretProtector::token() {
  static const QString value = u"keyring:v1"_s;
  return value;
}

QCoro::Task<Result<QString>> KeyringSecretProtector::protect(QString secret) {
  auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
  job->setKey(m_key);
  job->setTextData(secret);
  job = co_await run(std::move(job));
  if (job->error() != QKeychain::NoError)
    co_return Failure::exception(u"Nao foi possivel proteger a senha: "_s + job->errorString());
  co_return token();
}

QCoro::Task<std::optional<QString>> KeyringSecretProtector::unprotect(QString storedToken) {
  if (storedToken != token()) co_return std::nullopt;
  auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
  job->setKey(m_key);
  job = co_await run(std::move(job));
  if (job->error() != QKeychain::NoError) co_return std::nullopt;
  co_return job->textData();
}
