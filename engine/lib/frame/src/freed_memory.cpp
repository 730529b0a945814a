/*
 * Tunes glibc malloc; setting the mmap threshold also stops its automatic adjustment.
 */
#include "engine/freed_memory.hpp"

#include <malloc.h>

namespace engine {

void give_back_freed_memory() {
  malloc_trim(0);
}

void map_large_blocks_apart() {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBodyBytes));
}

}  // namespace engine
