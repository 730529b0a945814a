#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace danfe {

// A borrowed text that a NUL character follows, as a std::string's or a literal's does. The XML
// parser reads such a text where it lies; any other it would copy, and a large document's copy
// costs as much memory again. Only its start can move, so the NUL stays right after its end.
// A NUL inside the text would end it early for the parser, so readers refuse one.
class TerminatedText {
 public:
  // Implicit: every std::string and every literal is one.
  TerminatedText(const std::string& text) : text_(text) {}
  TerminatedText(const char* text) : text_(text) {}

  std::string_view view() const { return text_; }
  // The text and its NUL.
  const char* c_str() const { return text_.data(); }
  void remove_prefix(std::size_t count) { text_.remove_prefix(count); }

 private:
  std::string_view text_;
};

}  // namespace danfe
