/*
 * Runs a set of event loops, one thread each, and deals new work out to them in turn. Work guards
 * keep idle loops alive until stop(), and run() lends the calling thread to the first loop.
 */
#include "engine/io_pool.hpp"

#include <thread>

namespace engine {

IoPool::IoPool(unsigned threads) {
  for (unsigned i = 0; i < std::max(1u, threads); ++i) {
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    guards_.push_back(boost::asio::make_work_guard(*contexts_.back()));
  }
}

boost::asio::any_io_executor IoPool::next_executor() {
  // With three loops, successive calls get 0, 1, 2, 0.
  const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size();
  return contexts_[index]->get_executor();
}

void IoPool::run() {
  std::vector<std::jthread> workers;
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    workers.emplace_back([context = contexts_[i].get()] { context->run(); });
  contexts_.front()->run();
}

void IoPool::stop() {
  for (auto& guard : guards_) guard.reset();
  for (auto& context : contexts_) context->stop();
}

}  // namespace engine
