/*
 * Pins the exact prefix failureText gives each failure kind, and that failureTextAfter keeps that
 * prefix behind the caller's lead.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/api/failure_texts/failure_text.h"

using namespace Qt::StringLiterals;

TEST(FailureText, EachKindReadsWithItsWord) {
  using namespace std::chrono_literals;
  EXPECT_EQ(failureText(Failure::exception(u"x"_s)), u"Exception: x"_s);
  EXPECT_EQ(failureText(Failure::badState(u"x"_s)), u"Bad state: x"_s);
  EXPECT_EQ(failureText(Failure::format(u"x"_s)), u"FormatException: x"_s);
  EXPECT_EQ(failureText(Failure::invalidArgument(u"x"_s)), u"Invalid argument(s): x"_s);
  // The limit is part of the text as hours, minutes, seconds and six decimals: 5 s reads
  // 0:00:05.000000 and 21600 s reads 6:00:00.000000, so both the padding and the hours are
  // covered.
  EXPECT_EQ(failureText(Failure::timeout(5s)),
            u"TimeoutException after 0:00:05.000000: Future not completed"_s);
  EXPECT_EQ(failureText(Failure::timeout(21600s)),
            u"TimeoutException after 6:00:00.000000: Future not completed"_s);
  // These three kinds have no word of their own, so the message comes back unchanged.
  EXPECT_EQ(failureText(Failure::client(u"Connection refused"_s)), u"Connection refused"_s);
  EXPECT_EQ(failureText(Failure::io(u"Disco cheio"_s)), u"Disco cheio"_s);
  EXPECT_EQ(failureText(Failure::refused(u"recusado"_s)), u"recusado"_s);
  EXPECT_EQ(
      failureTextAfter(u"Nao foi possivel carregar o Pricing: "_s, Failure::exception(u"falhou"_s)),
      u"Nao foi possivel carregar o Pricing: Exception: falhou"_s);
}
