#pragma once

#include <cstddef>
#include <string_view>

namespace danfe {

// Hands out a text a piece at a time as UTF-8, each maximal invalid sequence replaced by U+FFFD,
// so that a reader of the repaired text never needs it whole: a text of invalid bytes would be
// three times its size repaired. A piece may end inside a character; the next one goes on from
// there.
class RepairedUtf8Reader {
 public:
  explicit RepairedUtf8Reader(std::string_view text) : text_(text) {}

  // Fills up to `room` bytes of `out` with what follows; 0 once the text is all handed out.
  std::size_t read(char* out, std::size_t room);

 private:
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

  std::string_view text_;
  // The next byte of the text to look at; those before `valid_until_` are known to be valid and
  // are handed out as they are.
  std::size_t at_ = 0;
  std::size_t valid_until_ = 0;
  // How much of the replacement for the last invalid sequence has been handed out.
  std::size_t replaced_ = kReplacement.size();
};

}  // namespace danfe
