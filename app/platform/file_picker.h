#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class QObject;

// Not an aggregate, for the reason the dialog requests give (ui_port.h).
struct PickedFile {
  PickedFile(QString name, QByteArray bytes) : name(std::move(name)), bytes(std::move(bytes)) {}
  QString name;
  QByteArray bytes;
};

// Native file and folder pickers; none when the operator cancels.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  virtual QCoro::Task<std::optional<PickedFile>> pickFile(QObject* parent, QString title,
                                                          QStringList extensions,
                                                          bool readBytes) = 0;
};

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual QCoro::Task<std::optional<QString>> pickFolder(QObject* parent, QString title) = 0;
};
