#pragma once

#include <QPointer>
#include <QWidget>

#include "app/platform/clipboard.h"
#include "app/platform/file_picker.h"
#include "app/platform/url_launcher.h"

// The desktop's own pickers, browser and clipboard on the main window. The pickers are children
// of the window and modal to it: they open without blocking, resume when the operator has
// chosen or cancelled, and go with the window, a pick then ending as cancelled. The window comes
// after the state that picks through this, so it is attached later; before, a pick is cancelled.
class DesktopPlatform final : public FilePicker,
                              public FolderPicker,
                              public UrlLauncher,
                              public Clipboard {
 public:
  void attach(QWidget& window) { m_window = &window; }

  QCoro::Task<FilePick> pickFile(QString title, QStringList extensions, qint64 maxBytes) override;
  QCoro::Task<std::optional<QString>> pickFolder(QString title) override;
  QCoro::Task<Result<bool>> open(QUrl url) override;
  QCoro::Task<> setText(QString text) override;

 private:
  QPointer<QWidget> m_window;
};
