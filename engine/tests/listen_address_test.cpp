/*
 * Covers the two steps from environment to listening address: choosing the text, then parsing it.
 * The choice does not check the text, so blank or empty values pass through it unchanged and are
 * left for the parser to refuse.
 */
#include "engine/listen_address.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A variable set to "" still wins over the next one, and the default applies only if neither is
// set. Blanks are kept, as " x" shows.
TEST(ListenAddress, PrecedenceUsesTheFirstSetValueUntrimmed) {
  EXPECT_EQ(select_listen_address(MapEnvironment{}), "127.0.0.1:5010");
  EXPECT_EQ(select_listen_address(MapEnvironment{{"REMOTE_ENGINE_NFE_ADDR", "0.0.0.0:1"}}),
            "0.0.0.0:1");
  EXPECT_EQ(select_listen_address(MapEnvironment{{"FISCAL_DOCUMENTS_ENGINE_ADDR", ""},
                                                 {"REMOTE_ENGINE_NFE_ADDR", "127.0.0.1:1"}}),
            "");
  // A value that is not valid UTF-8 counts as unset.
  EXPECT_EQ(select_listen_address(MapEnvironment{{"FISCAL_DOCUMENTS_ENGINE_ADDR", "\xFF"},
                                                 {"REMOTE_ENGINE_NFE_ADDR", " x"}}),
            " x");
}

TEST(ListenAddress, ParsesOnlyIpAndPort) {
  struct Case {
    const char* text;
    const char* formatted;  // nullptr: refused
  };
  // Host names are refused, and an IPv6 address needs brackets, since "::1:5010" could be an
  // address by itself. Ports end at 65535, and signs, leading zeros in an octet and outer blanks
  // are refused. Accepted addresses are formatted in their short form, so "[0:0:0:0:0:0:0:1]:0"
  // becomes "[::1]:0".
  const Case cases[] = {
      {"127.0.0.1:5010", "127.0.0.1:5010"},
      {"0.0.0.0:5010", "0.0.0.0:5010"},
      {"[::1]:5010", "[::1]:5010"},
      {"[0:0:0:0:0:0:0:1]:0", "[::1]:0"},
      {"127.0.0.1:65535", "127.0.0.1:65535"},
      {"", nullptr},
      {" 127.0.0.1:5010", nullptr},
      {"127.0.0.1:5010 ", nullptr},
      {"127.0.0.1", nullptr},
      {"localhost:5010", nullptr},
      {"::1:5010", nullptr},
      {"[::1]", nullptr},
      {"127.0.0.1:65536", nullptr},
      {"127.0.0.1:+80", nullptr},
      {"127.0.0.1:", nullptr},
      {"127.0.0.01:80", nullptr},
      {"256.0.0.1:80", nullptr},
  };
  for (const auto& c : cases) {
    auto endpoint = parse_socket_address(c.text);
    if (c.formatted == nullptr) {
      ASSERT_FALSE(endpoint.ok()) << c.text;
      EXPECT_EQ(endpoint.error(), "invalid socket address syntax");
    } else {
      ASSERT_TRUE(endpoint.ok()) << c.text;
      EXPECT_EQ(format_socket_address(*endpoint), c.formatted);
    }
  }
}

}  // namespace
}  // namespace engine
