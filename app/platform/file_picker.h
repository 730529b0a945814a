#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// What a file pick ends with.
struct PickCancelled {};  // nothing chosen, or the window went first
struct PickTooLarge {     // chosen, but larger than its caller accepts: never read
  QString name;
};
struct PickedFile {  // chosen and read whole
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
