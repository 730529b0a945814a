#include <gtest/gtest.h>

#include <chrono>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/failure_texts/sped_failure_texts.h"

using namespace Qt::StringLiterals;

TEST(SpedErrorMessage, AFailureShowsItsMessageOrItsWholeText) {
  using namespace std::chrono_literals;
  const std::pair<Failure, QString> rows[] = {
      {Failure::exception(u" Bloco ausente "_s), u"Bloco ausente"_s},
      // A message is never searched for a kind's word.
      {Failure::exception(u"Exception: dupla"_s), u"Exception: dupla"_s},
      {Failure::exception(QString()), u"Nao foi possivel consultar o motor SPED."_s},
      {Failure::client(u"Connection refused"_s), u"Connection refused"_s},
      // The reader's kind stays whole: its word is part of what it says.
      {Failure::format(u"Unexpected character"_s), u"FormatException: Unexpected character"_s},
      {Failure::timeout(12s), u"TimeoutException after 0:00:12.000000: Future not completed"_s},
  };
  for (const auto& [failure, text] : rows)
    EXPECT_EQ(spedErrorMessage(failure), text) << failureText(failure).toStdString();
}
