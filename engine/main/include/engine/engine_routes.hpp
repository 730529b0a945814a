#pragma once

#include <memory>

#include "engine/router.hpp"

namespace engine {

// The engine's own route table.
std::shared_ptr<const Router> build_router(AppState state);

}  // namespace engine
