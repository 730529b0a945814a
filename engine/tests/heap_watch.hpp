#pragma once

#include <cstddef>

namespace test_support {

// The most heap that this thread held at once beyond what it held when the watch began, until
// it ends: what the C++ code and the XML parser allocate, counted as they allocate and free (a
// test binary that links this file counts them). One watch at a time on a thread.
class ThreadHeapWatch {
 public:
  ThreadHeapWatch();
  ~ThreadHeapWatch();
  ThreadHeapWatch(const ThreadHeapWatch&) = delete;
  ThreadHeapWatch& operator=(const ThreadHeapWatch&) = delete;

  std::size_t peak() const;
};

}  // namespace test_support
