#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text as one URL path segment: every byte but ASCII letters, digits and "-._~" is
// percent-encoded, and so are the dots of "." and "..", so that no value can reach another
// path (a raw ".." would be resolved away by the client).
std::string encode_path_segment(std::string_view text);

}  // namespace engine
