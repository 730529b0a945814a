#pragma once

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace engine {

// Runs CPU-heavy work (opening a certificate archive costs several key derivations) on the
// worker pool and resumes on the caller's own loop, so that the loop keeps serving other
// connections meanwhile.
template <class Work>
auto run_on_workers(boost::asio::thread_pool& workers, Work work)
    -> boost::asio::awaitable<decltype(work())> {
  auto home = co_await boost::asio::this_coro::executor;
  co_await boost::asio::post(boost::asio::bind_executor(workers, boost::asio::use_awaitable));
  auto result = work();
  co_await boost::asio::post(boost::asio::bind_executor(home, boost::asio::use_awaitable));
  co_return result;
}

}  // namespace engine
