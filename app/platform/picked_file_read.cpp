#include "app/platform/picked_file_read.h"

#include <QFile>
#include <QFileInfo>

FilePick readPickedFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (info.size() > maxBytes) return PickTooLarge{name};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return PickedFile{name, {}};
  // The file may have grown since it was measured: a byte past the limit tells, and no more
  // than that is ever read.
  QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes) return PickTooLarge{name};
  return PickedFile{name, std::move(bytes)};
}
