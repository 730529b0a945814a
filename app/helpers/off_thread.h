#pragma once

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on Qt's shared thread pool; a coroutine that awaits the future resumes on its own
// thread with what `work` returned. A long list's reply is decoded and read this way, so the
// window keeps painting while thousands of rows are parsed. `work` must own what it reads
// (captured by value) and touch nothing of the UI thread's. A plain function rather than a
// coroutine: the work is moved to the pool here, never kept in a coroutine frame. Await the
// future as a named local: g++ 12 destroys the temporaries of a co_await expression twice,
// the lambda's captures among them.
template <typename Work>
QFuture<std::invoke_result_t<Work>> offThread(Work work) {
  using Value = std::invoke_result_t<Work>;
  auto promise = std::make_shared<QPromise<Value>>();
  QFuture<Value> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    promise->addResult(work());
    promise->finish();
  });
  return future;
}
