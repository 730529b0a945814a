/*
 * Checks how a byte limit is worded, and the operator messages that carry it for a refused file or
 * reply.
 */
#include <gtest/gtest.h>

#include "app/helpers/size_limit_texts.h"

using namespace Qt::StringLiterals;

TEST(SizeLimitTexts, ALimitIsShownWholeInTheLargestUnitThatFits) {
  // A unit is used only when it divides the limit evenly: 1536 << 10 is one and a half megabytes,
  // so it stays in KB, and one byte over a megabyte falls back to bytes.
  const struct {
    qint64 bytes;
    QString text;
  } cases[] = {
      {64 << 20, u"64 MB"_s},     {1 << 20, u"1 MB"_s},
      {5 << 20, u"5 MB"_s},       {512 << 10, u"512 KB"_s},
      {1536 << 10, u"1536 KB"_s}, {1024, u"1 KB"_s},
      {1000, u"1000 bytes"_s},    {(1 << 20) + 1, u"1048577 bytes"_s},
      {0, u"0 bytes"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(byteSizeText(c.bytes), c.text) << c.bytes;
}

TEST(SizeLimitTexts, ARefusedFileIsNamedWithTheLimit) {
  EXPECT_EQ(fileTooLargeText(u"cadeia completa.p12"_s, 1 << 20),
            u"O arquivo cadeia completa.p12 passa do limite de 1 MB."_s);
  EXPECT_EQ(fileTooLargeText(u"ncm.csv"_s, 5 << 20),
            u"O arquivo ncm.csv passa do limite de 5 MB."_s);
}

TEST(SizeLimitTexts, ARefusedReplyIsNamedWithTheLimit) {
  EXPECT_EQ(replyTooLargeText(64 << 20), u"Resposta maior que o limite de 64 MB."_s);
  EXPECT_EQ(replyTooLargeText(4096), u"Resposta maior que o limite de 4 KB."_s);
}
