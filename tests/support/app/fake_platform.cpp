/*
 * Answers platform calls from queues filled beforehand, taking one answer from the front per call,
 * and logs the arguments before choosing the answer. Calls that end cancelled or refused therefore
 * still appear in the logs.
 */
#include "tests/support/app/fake_platform.h"

using namespace Qt::StringLiterals;

QCoro::Task<FilePick> FakePlatform::pickFile(QString title, QStringList extensions,
                                             qint64 maxBytes) {
  fileRequests.append({title, extensions, maxBytes});
  if (files.empty()) co_return PickCancelled{};
  FilePick pick = std::move(files.front());
  files.pop_front();
  // The size is checked after the pop, so an oversized file uses up its queue entry too. A file of
  // exactly maxBytes is accepted.
  if (const auto* file = std::get_if<PickedFile>(&pick); file && file->bytes.size() > maxBytes)
    co_return PickTooLarge{file->name};
  co_return pick;
}

QCoro::Task<std::optional<QString>> FakePlatform::pickFolder(QString title) {
  folderRequests.append(title);
  if (folders.empty()) co_return std::nullopt;
  auto folder = std::move(folders.front());
  folders.pop_front();
  co_return folder;
}

QCoro::Task<Result<bool>> FakePlatform::open(QUrl url) {
  openedUrls.append(url);
  bool launched = true;
  if (!launchAnswers.empty()) {
    launched = launchAnswers.front();
    launchAnswers.pop_front();
  }
  co_return launched;
}

QCoro::Task<> FakePlatform::setText(QString text) {
  clipboardTexts.append(text);
  co_return;
}

Result<void> FakePlatform::startDetached(QString program, QStringList arguments,
                                         QString workingDirectory) {
  // Recorded ahead of the refusal, so a test can see what a refused start asked for.
  started.append({program, arguments, workingDirectory});
  if (refuseStarts) return Failure::exception(u"start refused"_s);
  return {};
}
