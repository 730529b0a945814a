#pragma once

#include <cstddef>

namespace engine {

// Bodies from this size up are large enough that what their handling frees is worth handing
// back to the system at once.
inline constexpr std::size_t kLargeBodyBytes = 1u << 20;

// Hands back to the system the pages the allocator holds free. glibc keeps what a large
// document's tree freed in its arenas for the process's life otherwise. It walks every arena,
// taking each one's lock in turn, so it runs on a worker and after large bodies only.
void give_back_freed_memory();

}  // namespace engine
