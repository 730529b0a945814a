#pragma once

#include <exception>
#include <optional>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace engine {

// Runs CPU-heavy work (opening a certificate archive costs several key derivations) on the
// worker pool and resumes on the caller's own loop, so that the loop keeps serving other
// connections meanwhile. Work that throws resumes on the caller's loop too, and the failure is
// rethrown there: the caller's catch and its connection's timers stay on one thread.
template <class Work>
auto run_on_workers(boost::asio::thread_pool& workers, Work work)
    -> boost::asio::awaitable<decltype(work())> {
  auto home = co_await boost::asio::this_coro::executor;
  co_await boost::asio::post(boost::asio::bind_executor(workers, boost::asio::use_awaitable));
  std::optional<decltype(work())> result;
  std::exception_ptr failure;
  try {
    result.emplace(work());
  } catch (...) {
    failure = std::current_exception();
  }
  co_await boost::asio::post(boost::asio::bind_executor(home, boost::asio::use_awaitable));
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*result);
}

}  // namespace engine
