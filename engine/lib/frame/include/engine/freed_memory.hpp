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

// Has every block from `kLargeBodyBytes` up mapped on its own, so that freeing it hands it back
// to the system at once. glibc otherwise raises that bound after each large free, and the later
// bodies and parser buffers land in the arenas, where what they leave stays resident after a
// burst of uploads. Called once, before any thread starts.
void map_large_blocks_apart();

}  // namespace engine
