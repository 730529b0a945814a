#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "app/platform/picked_file_read.h"

// The size check against real files: up to the limit a file is read whole, past it refused by
// its name alone.

using namespace Qt::StringLiterals;

TEST(ReadPickedFile, ReadsUpToTheLimitAndRefusesPastIt) {
  constexpr qint64 kLimit = 4096;
  const struct {
    const char* what;
    qint64 size;
    bool refused;
  } cases[] = {
      {"empty", 0, false},
      {"well under", 10, false},
      {"exactly the limit", kLimit, false},
      {"one byte past", kLimit + 1, true},
      {"far past", 64 * kLimit, true},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = folder.filePath(u"lista %1.csv"_s.arg(c.size));
    QByteArray bytes(c.size, '\0');
    for (qint64 i = 0; i < c.size; ++i) bytes[i] = char('0' + i % 10);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), c.size);
    file.close();

    const FilePick pick = readPickedFile(path, kLimit);
    if (c.refused) {
      const auto* tooLarge = std::get_if<PickTooLarge>(&pick);
      ASSERT_NE(tooLarge, nullptr);
      EXPECT_EQ(tooLarge->name, u"lista %1.csv"_s.arg(c.size));
    } else {
      const auto* picked = std::get_if<PickedFile>(&pick);
      ASSERT_NE(picked, nullptr);
      EXPECT_EQ(picked->name, u"lista %1.csv"_s.arg(c.size));
      EXPECT_EQ(picked->bytes, bytes);
    }
  }
}

// A file gone or unreadable by the time it is read gives no content, which callers ignore.
TEST(ReadPickedFile, AFileThatCannotBeOpenedReadsEmpty) {
  QTemporaryDir folder;
  const FilePick pick = readPickedFile(folder.filePath(u"sumiu.pfx"_s), 1 << 20);
  const auto* picked = std::get_if<PickedFile>(&pick);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->name, u"sumiu.pfx"_s);
  EXPECT_TRUE(picked->bytes.isEmpty());
}
