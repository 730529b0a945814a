#include <gtest/gtest.h>
#include <QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/platform/gui/desktop_platform.h"

// The desktop pickers on a real window, answered the way the operator would: each is a dialog
// of the window and modal to it, and goes with it.

using namespace Qt::StringLiterals;

namespace {

class DesktopPlatformTest : public testing::Test {
 protected:
  DesktopPlatformTest() {
    platform.attach(*window);
    window->resize(640, 480);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // The one picker the window shows now, checked to be its own modal child; a closed one may
  // linger until its deletion comes round.
  QFileDialog* shownDialog() const {
    QList<QFileDialog*> shown;
    for (QFileDialog* dialog : window->findChildren<QFileDialog*>(Qt::FindDirectChildrenOnly))
      if (dialog->isVisible()) shown.append(dialog);
    EXPECT_EQ(shown.size(), 1);
    if (shown.size() != 1) return nullptr;
    EXPECT_EQ(shown[0]->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(shown[0]->isModal());
    return shown[0];
  }

  QString writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
  }

  QTemporaryDir folder;
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  DesktopPlatform platform;
};

}  // namespace

TEST_F(DesktopPlatformTest, AFilePickGivesTheChosenFileAndClosesItsDialog) {
  const QString path = writeFile(u"matriz.pfx"_s, "\x30\x82PKCS");
  auto pick = platform.pickFile(u"Selecionar certificado A1"_s, {u"pfx"_s, u"p12"_s}, 6);
  QPointer<QFileDialog> dialog = shownDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->windowTitle(), u"Selecionar certificado A1"_s);
  EXPECT_EQ(dialog->nameFilters(), QStringList{u"(*.pfx *.p12)"_s});
  dialog->selectFile(path);
  static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does

  const FilePick answer = QCoro::waitFor(std::move(pick));
  const auto* picked = std::get_if<PickedFile>(&answer);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->name, u"matriz.pfx"_s);
  EXPECT_EQ(picked->bytes, QByteArray("\x30\x82PKCS"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
}

// One byte past what the caller accepts: refused by the file's name, its content never read.
TEST_F(DesktopPlatformTest, AFileLargerThanTheCallerAcceptsIsRefused) {
  const QString path = writeFile(u"cadeia.p12"_s, "\x30\x82PKCS!");
  auto pick = platform.pickFile(u"Selecionar certificado A1"_s, {u"pfx"_s, u"p12"_s}, 6);
  QFileDialog* dialog = shownDialog();
  ASSERT_TRUE(dialog);
  dialog->selectFile(path);
  static_cast<QDialog*>(dialog)->accept();

  const FilePick answer = QCoro::waitFor(std::move(pick));
  const auto* tooLarge = std::get_if<PickTooLarge>(&answer);
  ASSERT_NE(tooLarge, nullptr);
  EXPECT_EQ(tooLarge->name, u"cadeia.p12"_s);
}

TEST_F(DesktopPlatformTest, AFolderPickGivesTheChosenFolder) {
  auto pick = platform.pickFolder(u"Escolher pasta"_s);
  QFileDialog* dialog = shownDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  dialog->setDirectory(folder.path());
  static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
  EXPECT_EQ(QCoro::waitFor(std::move(pick)), std::optional<QString>(folder.path()));
}

TEST_F(DesktopPlatformTest, ACancelledPickAnswersNone) {
  writeFile(u"matriz.pfx"_s, "\x30");
  auto file = platform.pickFile(u"Selecionar certificado A1"_s, {u"pfx"_s}, 1 << 20);
  QFileDialog* fileDialog = shownDialog();
  ASSERT_TRUE(fileDialog);
  fileDialog->selectFile(folder.filePath(u"matriz.pfx"_s));
  fileDialog->reject();
  EXPECT_TRUE(std::holds_alternative<PickCancelled>(QCoro::waitFor(std::move(file))));

  auto folderPick = platform.pickFolder(u"Escolher pasta"_s);
  QFileDialog* folderDialog = shownDialog();
  ASSERT_TRUE(folderDialog);
  folderDialog->reject();
  EXPECT_FALSE(QCoro::waitFor(std::move(folderPick)));
}

// A picker never outlives its window: the pick in progress ends with none, and a later one
// answers none without opening anything.
TEST_F(DesktopPlatformTest, APickWhoseWindowGoesAnswersNone) {
  auto file = platform.pickFile(u"Importar lista de NCMs"_s, {u"csv"_s, u"txt"_s}, 5 << 20);
  auto folderPick = platform.pickFolder(u"Escolher pasta"_s);
  const QList<QFileDialog*> open = window->findChildren<QFileDialog*>();
  ASSERT_EQ(open.size(), 2);
  const QPointer<QFileDialog> dialogs[] = {open[0], open[1]};
  window.reset();
  for (const auto& dialog : dialogs) EXPECT_TRUE(dialog.isNull());
  // Awaited with a bound: a pick left waiting for its gone dialog must fail here, not hang.
  QObject context;
  std::optional<FilePick> fileAnswer;
  std::optional<std::optional<QString>> folderAnswer;
  QCoro::connect(std::move(file), &context, [&](auto answer) { fileAnswer = std::move(answer); });
  QCoro::connect(std::move(folderPick), &context,
                 [&](auto answer) { folderAnswer = std::move(answer); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return fileAnswer && folderAnswer; }));
  EXPECT_TRUE(std::holds_alternative<PickCancelled>(*fileAnswer));
  EXPECT_FALSE(*folderAnswer);

  EXPECT_TRUE(std::holds_alternative<PickCancelled>(
      QCoro::waitFor(platform.pickFile(u"Importar lista de NCMs"_s, {u"csv"_s}, 5 << 20))));
  EXPECT_FALSE(QCoro::waitFor(platform.pickFolder(u"Escolher pasta"_s)));
}
