#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <optional>

namespace test_support {

namespace detail {
// Results need not be default-constructible; the future's value type must be.
template <class T>
boost::asio::awaitable<std::optional<T>> wrap(boost::asio::awaitable<T> task) {
  co_return co_await std::move(task);
}
}  // namespace detail

// Runs one coroutine to its end on a loop of its own and returns what it returned.
template <class T>
T run_async(boost::asio::awaitable<T> task) {
  boost::asio::io_context io;
  auto result = boost::asio::co_spawn(io, detail::wrap(std::move(task)), boost::asio::use_future);
  io.run();
  return std::move(*result.get());
}

}  // namespace test_support
