/*
 * Checks that a status code is joined with its standard reason, and that codes without one, 599
 * and 299, get a fixed placeholder.
 */
#include "fiscal_http/http_status.hpp"

#include <gtest/gtest.h>

namespace fiscal::http {
namespace {

TEST(HttpStatus, StandardReasonOrUnknown) {
  EXPECT_EQ(http_status_text(500), "500 Internal Server Error");
  EXPECT_EQ(http_status_text(404), "404 Not Found");
  EXPECT_EQ(http_status_text(503), "503 Service Unavailable");
  EXPECT_EQ(http_status_text(599), "599 <unknown status code>");
  EXPECT_EQ(http_status_text(299), "299 <unknown status code>");
}

}  // namespace
}  // namespace fiscal::http
