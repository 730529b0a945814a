#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <optional>

#include "app/platform/clipboard.h"
#include "app/platform/file_picker.h"
#include "app/platform/process_launcher.h"
#include "app/platform/url_launcher.h"

// Pickers, browser launcher, clipboard and process launcher that record every call and answer
// from what the test queued: a file to pick, a cancelled folder, a refused URL. A picker with
// nothing queued is cancelled; a queued file larger than the caller accepts is refused by its
// size, as the desktop's picker does.
class FakePlatform final : public FilePicker,
                           public FolderPicker,
                           public UrlLauncher,
                           public Clipboard,
                           public ProcessLauncher {
 public:
  struct FileRequest {
    QString title;
    QStringList extensions;
    qint64 maxBytes;
  };
  struct Started {
    QString program;
    QStringList arguments;
    QString workingDirectory;
  };

  QCoro::Task<FilePick> pickFile(QString title, QStringList extensions, qint64 maxBytes) override;
  QCoro::Task<std::optional<QString>> pickFolder(QString title) override;
  QCoro::Task<Result<bool>> open(QUrl url) override;
  QCoro::Task<> setText(QString text) override;
  Result<void> startDetached(QString program, QStringList arguments,
                             QString workingDirectory) override;

  std::deque<FilePick> files;                  // next answers of pickFile
  std::deque<std::optional<QString>> folders;  // next answers of pickFolder
  std::deque<bool> launchAnswers;              // next answers of open; true when empty
  bool refuseStarts = false;

  QList<FileRequest> fileRequests;
  QStringList folderRequests;
  QList<QUrl> openedUrls;
  QStringList clipboardTexts;
  QList<Started> started;
};
