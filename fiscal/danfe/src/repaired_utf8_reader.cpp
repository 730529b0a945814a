/*
 * Works as a small state machine: a turn of the loop copies known valid bytes, else what is left
 * of a replacement, else decodes at `at_` to find what comes next. The position lives in the
 * object, so a call can stop at any byte.
 */
#include "repaired_utf8_reader.hpp"

#include <algorithm>
#include <cstring>

#include "fiscal_core/text.hpp"

namespace danfe {

std::size_t RepairedUtf8Reader::read(char* out, std::size_t room) {
  std::size_t written = 0;
  while (written < room) {
    if (at_ < valid_until_) {
      const std::size_t count = std::min(valid_until_ - at_, room - written);
      std::memcpy(out + written, text_.data() + at_, count);
      at_ += count;
      written += count;
    } else if (replaced_ < kReplacement.size()) {
      const std::size_t count = std::min(kReplacement.size() - replaced_, room - written);
      std::memcpy(out + written, kReplacement.data() + replaced_, count);
      replaced_ += count;
      written += count;
    } else if (at_ == text_.size()) {
      // Tested only after the replacement branch, so a text that ends in an invalid sequence still
      // gets its last U+FFFD.
      break;
    } else if (const fiscal::Utf8Step step = fiscal::decode_utf8_at(text_, at_); !step.valid) {
      at_ += step.length;
      valid_until_ = at_;
      replaced_ = 0;
    } else {
      // The run of valid sequences from here, looked at no further than this piece reaches.
      std::size_t end = at_ + step.length;
      while (end < text_.size() && end - at_ < room - written) {
        const fiscal::Utf8Step next = fiscal::decode_utf8_at(text_, end);
        if (!next.valid) break;
        end += next.length;
      }
      // This may lie past the room left by part of a character; the copy above is cut to fit and
      // the next call hands out the rest without decoding it again.
      valid_until_ = end;
    }
  }
  return written;
}

}  // namespace danfe
