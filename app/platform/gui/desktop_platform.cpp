#include "app/platform/gui/desktop_platform.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFuture>
#include <QGuiApplication>
#include <QPromise>
#include <QThreadPool>
#include <memory>

#include "app/platform/picked_file_read.h"
#include "gallery/src/overlay/modal_host.h"

using namespace Qt::StringLiterals;
using delmora::ModalAnswer;

namespace {

// "pfx", "p12" -> "(*.pfx *.p12)"
QString nameFilter(const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(u"*."_s + extension);
  return u"("_s + patterns.join(u' ') + u")"_s;
}

// Opens `dialog` modal to its window without blocking and resumes once it has closed, or once
// it went with its window; none when cancelled or gone.
QCoro::Task<std::optional<QString>> chosenPath(QFileDialog* dialog) {
  // Outlives the dialog, which deletes itself once closed and goes with its window.
  auto answer = std::make_shared<ModalAnswer>();
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  QObject::connect(dialog, &QDialog::finished, answer.get(),
                   [dialog, &answer = *answer](int result) {
                     const QStringList chosen = dialog->selectedFiles();
                     if (result == QDialog::Accepted && !chosen.isEmpty())
                       answer.deliver(QVariant(chosen.constFirst()));
                     else
                       answer.deliver(std::nullopt);
                   });
  QObject::connect(dialog, &QObject::destroyed, answer.get(),
                   [&answer = *answer] { answer.deliver(std::nullopt); });
  dialog->open();
  co_await qCoro(answer.get(), &ModalAnswer::ready);
  if (!answer->value) co_return std::nullopt;
  co_return answer->value->toString();
}

// Measures and reads the picked file on a worker thread: it may sit on a slow disk or a network
// share, and the window keeps drawing meanwhile.
QFuture<FilePick> inBackground(QString path, qint64 maxBytes) {
  auto promise = std::make_shared<QPromise<FilePick>>();
  QFuture<FilePick> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, path = std::move(path), maxBytes] {
    promise->addResult(readPickedFile(path, maxBytes));
    promise->finish();
  });
  return future;
}

}  // namespace

QCoro::Task<FilePick> DesktopPlatform::pickFile(QString title, QStringList extensions,
                                                qint64 maxBytes) {
  if (!m_window) co_return PickCancelled{};
  auto* dialog = new QFileDialog(m_window, title);
  dialog->setFileMode(QFileDialog::ExistingFile);
  if (!extensions.isEmpty()) dialog->setNameFilter(nameFilter(extensions));
  const std::optional<QString> path = co_await chosenPath(dialog);
  if (!path) co_return PickCancelled{};
  FilePick pick = co_await inBackground(*path, maxBytes);
  if (!m_window) co_return PickCancelled{};
  co_return pick;
}

QCoro::Task<std::optional<QString>> DesktopPlatform::pickFolder(QString title) {
  if (!m_window) co_return std::nullopt;
  auto* dialog = new QFileDialog(m_window, title);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  co_return co_await chosenPath(dialog);
}

QCoro::Task<Result<bool>> DesktopPlatform::open(QUrl url) {
  co_return QDesktopServices::openUrl(url);
}

QCoro::Task<> DesktopPlatform::setText(QString text) {
  QGuiApplication::clipboard()->setText(text);
  co_return;
}
