#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

struct PickedFile {
  QString name;
  QByteArray bytes;
};

// Native file and folder pickers, modal to the main window; none when the operator cancels or
// the window is gone.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  virtual QCoro::Task<std::optional<PickedFile>> pickFile(QString title, QStringList extensions,
                                                          bool readBytes) = 0;
};

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual QCoro::Task<std::optional<QString>> pickFolder(QString title) = 0;
};
