#pragma once

#include "app/platform/clipboard.h"
#include "app/platform/file_picker.h"
#include "app/platform/url_launcher.h"

// The desktop's own pickers, browser and clipboard. The pickers open without blocking and
// resume when the operator has chosen or cancelled.
class DesktopPlatform final : public FilePicker,
                              public FolderPicker,
                              public UrlLauncher,
                              public Clipboard {
 public:
  QCoro::Task<std::optional<PickedFile>> pickFile(QObject* parent, QString title,
                                                  QStringList extensions, bool readBytes) override;
  QCoro::Task<std::optional<QString>> pickFolder(QObject* parent, QString title) override;
  QCoro::Task<Result<bool>> open(QUrl url) override;
  QCoro::Task<> setText(QString text) override;
};
