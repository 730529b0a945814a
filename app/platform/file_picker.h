#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// What a file pick ends with. None is an aggregate, for the reason the dialog requests give
// (ui_port.h).
struct PickCancelled {  // nothing chosen, or the window went first
  PickCancelled() = default;
};
struct PickTooLarge {  // chosen, but larger than its caller accepts: never read
  explicit PickTooLarge(QString name) : name(std::move(name)) {}
  QString name;
};
struct PickedFile {  // chosen and read whole
  PickedFile(QString name, QByteArray bytes) : name(std::move(name)), bytes(std::move(bytes)) {}
  QString name;
  QByteArray bytes;
};
using FilePick = std::variant<PickCancelled, PickTooLarge, PickedFile>;

// Native file and folder pickers, modal to the main window. A pick the operator cancels, or
// whose window is gone, gives `PickCancelled` for a file and none for a folder.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // A file of `extensions`, read only when it holds at most `maxBytes`.
  virtual QCoro::Task<FilePick> pickFile(QString title, QStringList extensions,
                                         qint64 maxBytes) = 0;
};

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual QCoro::Task<std::optional<QString>> pickFolder(QString title) = 0;
};
