#include "repaired_utf8_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fiscal_core/text.hpp"

namespace danfe {
namespace {

// Read in pieces of every small size, so that pieces end inside characters and replacements:
// put together they are the text repaired at once.
TEST(RepairedUtf8Reader, PiecesOfAnySizeMakeUpTheRepairedText) {
  const std::string texts[] = {
      "",
      "plain ASCII",
      "S\xC3\xA3o Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "\xFF",
      "\xFF\xFE\xFD",
      "S\xE3o Jos\xE9",
      "a\xE2\x82"
      "b\xF0\x9F\x98"
      "c\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
      "\xC3",
      "end cut \xF0\x9F",
      "\x80\x80\xC3\xA3\x80",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string repaired = fiscal::decode_utf8_lossy(text);
    for (std::size_t size = 1; size <= 8; ++size) {
      RepairedUtf8Reader reader(text);
      std::string read;
      char piece[8];
      while (const std::size_t got = reader.read(piece, size)) {
        ASSERT_LE(got, size);
        read.append(piece, got);
      }
      EXPECT_EQ(read, repaired) << "pieces of " << size;
      EXPECT_EQ(reader.read(piece, size), 0u) << "and nothing after the end";
    }
  }
}

}  // namespace
}  // namespace danfe
