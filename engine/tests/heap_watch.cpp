/*
 * Measures how much heap a thread holds at its peak by replacing the plain global new and delete
 * and by giving libxml2 its own allocation functions. While a watch is on, both routes feed one
 * tally per thread, which follows the live bytes and remembers the highest value. Sizes come from
 * malloc_usable_size, so a block is added and removed with the same figure.
 */
#include "heap_watch.hpp"

#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Plain data, so that it is usable from the first allocation of a thread to its last.
struct HeapCount {
  bool on = false;
  // Signed, because a block allocated before the watch began may be freed during it and take the
  // balance below zero.
  std::ptrdiff_t live = 0;
  std::ptrdiff_t peak = 0;
};
thread_local HeapCount heap_count;

void counted(void* block) {
  if (!heap_count.on || !block) return;
  heap_count.live += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  heap_count.peak = std::max(heap_count.peak, heap_count.live);
}

void uncounted(void* block) {
  if (heap_count.on && block)
    heap_count.live -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
}

void* counted_malloc(std::size_t size) {
  void* block = std::malloc(size);
  counted(block);
  return block;
}

void counted_free(void* block) {
  // Must come before the free: the size can only be asked of a block that is still allocated.
  uncounted(block);
  std::free(block);
}

void* counted_realloc(void* block, std::size_t size) {
  uncounted(block);
  void* moved = std::realloc(block, size);
  // A failed realloc leaves the old block in place, so that block is counted again. With size 0 a
  // null result means it is gone.
  counted(moved || size == 0 ? moved : block);
  return moved;
}

char* counted_strdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(counted_malloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

// Before the parser is first used, so that every block it holds is counted both ways.
const bool parser_counted =
    xmlMemSetup(counted_free, counted_malloc, counted_realloc, counted_strdup) == 0;

}  // namespace

void* operator new(std::size_t size) {
  // new must return a non-null pointer even for size 0, where malloc may return null.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  counted(block);
  return block;
}

void operator delete(void* block) noexcept {
  uncounted(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  uncounted(block);
  std::free(block);
}

namespace test_support {

ThreadHeapWatch::ThreadHeapWatch() {
  (void)parser_counted;
  heap_count = HeapCount{.on = true};
}

ThreadHeapWatch::~ThreadHeapWatch() {
  heap_count.on = false;
}

std::size_t ThreadHeapWatch::peak() const {
  return static_cast<std::size_t>(heap_count.peak);
}

}  // namespace test_support
