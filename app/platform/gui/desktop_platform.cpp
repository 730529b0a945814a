#include "app/platform/gui/desktop_platform.h"

#include <qcoro/qcorosignal.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QWidget* widgetOf(QObject* parent) {
  return parent && parent->isWidgetType() ? static_cast<QWidget*>(parent)->window() : nullptr;
}

// "pfx", "p12" -> "(*.pfx *.p12)"
QString nameFilter(const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(u"*."_s + extension);
  return u"("_s + patterns.join(u' ') + u")"_s;
}

// Opens `dialog` without blocking and resumes once it is closed; none when cancelled.
QCoro::Task<std::optional<QString>> chosenPath(QFileDialog* dialog) {
  QPointer<QFileDialog> guard(dialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  const int result = co_await qCoro(dialog, &QDialog::finished);
  if (!guard || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

}  // namespace

QCoro::Task<std::optional<PickedFile>> DesktopPlatform::pickFile(QObject* parent, QString title,
                                                                 QStringList extensions,
                                                                 bool readBytes) {
  auto* dialog = new QFileDialog(widgetOf(parent), title);
  dialog->setFileMode(QFileDialog::ExistingFile);
  if (!extensions.isEmpty()) dialog->setNameFilter(nameFilter(extensions));
  const std::optional<QString> path = co_await chosenPath(dialog);
  if (!path) co_return std::nullopt;
  PickedFile picked{QFileInfo(*path).fileName(), {}};
  if (readBytes) {
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly)) picked.bytes = file.readAll();
  }
  co_return picked;
}

QCoro::Task<std::optional<QString>> DesktopPlatform::pickFolder(QObject* parent, QString title) {
  auto* dialog = new QFileDialog(widgetOf(parent), title);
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
