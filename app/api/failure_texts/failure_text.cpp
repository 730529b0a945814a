/*
 * Turns a failure into one text by choosing a prefix from its kind; failureTextAfter puts the
 * caller's lead before that result.
 */
#include "app/api/failure_texts/failure_text.h"

using namespace Qt::StringLiterals;

QString failureText(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::Exception:
      return u"Exception: "_s + failure.message;
    case Failure::Kind::BadState:
      return u"Bad state: "_s + failure.message;
    case Failure::Kind::Format:
      return u"FormatException: "_s + failure.message;
    case Failure::Kind::InvalidArgument:
      return u"Invalid argument(s): "_s + failure.message;
    case Failure::Kind::Timeout:
      // No colon here, because the message Failure::timeout makes starts with "after" and reads on
      // from the word.
      return u"TimeoutException "_s + failure.message;
    case Failure::Kind::Client:
    case Failure::Kind::Io:
    case Failure::Kind::Refused:
      break;
  }
  return failure.message;
}

QString failureTextAfter(const QString& lead, const Failure& failure) {
  return lead + failureText(failure);
}
