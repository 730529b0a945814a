#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <cstdint>

namespace engine {

// `count` units of `unit_seconds` seconds; a length past what the clock can hold becomes the
// longest it can, so a huge setting waits very long instead of overflowing into no wait.
std::chrono::steady_clock::duration saturating_wait_length(std::uint64_t count,
                                                           std::uint64_t unit_seconds);

// A timer wait on the caller's executor that occupies no thread; the longest length never ends.
boost::asio::awaitable<void> wait_for(std::chrono::steady_clock::duration length);

}  // namespace engine
