#include "engine/io_pool.hpp"

namespace engine {

IoPool::IoPool(unsigned threads) {
  for (unsigned i = 0; i < std::max(1u, threads); ++i) {
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    guards_.push_back(boost::asio::make_work_guard(*contexts_.back()));
  }
}

IoPool::~IoPool() {
  stop();
  join();
}

boost::asio::any_io_executor IoPool::next_executor() {
  const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size();
  return contexts_[index]->get_executor();
}

void IoPool::start_from(std::size_t first) {
  for (std::size_t i = first; i < contexts_.size(); ++i)
    threads_.emplace_back([context = contexts_[i].get()] { context->run(); });
}

void IoPool::run() {
  start_from(1);
  contexts_.front()->run();
  join();
}

void IoPool::start() {
  start_from(0);
}

// Stopping a context is safe from any thread and ends its loop whatever it still waits for; the
// work guards stay, so that nothing else can end a loop early.
void IoPool::stop() {
  for (auto& context : contexts_) context->stop();
}

void IoPool::join() {
  for (auto& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
}

}  // namespace engine
