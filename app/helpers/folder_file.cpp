/*
 * Writes a file through QSaveFile, which collects the bytes in a temporary file and puts it in
 * place of the target only on commit.
 */
#include "app/helpers/folder_file.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

Result<void> saveFileInFolder(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(name);
  QSaveFile file(path);
  const auto failed = [&] {
    return Failure::io(u"Nao foi possivel gravar "_s + QDir::toNativeSeparators(path) + u": "_s +
                       file.errorString());
  };
  if (!file.open(QIODevice::WriteOnly)) return failed();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return failed();
  }
  // Without a successful commit the temporary file is discarded and the target stays untouched.
  if (!file.commit()) return failed();
  return {};
}
