#include "engine/freed_memory.hpp"

#include <malloc.h>

namespace engine {

void give_back_freed_memory() {
  malloc_trim(0);
}

}  // namespace engine
