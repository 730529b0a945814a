#pragma once

#include <memory>
#include <vector>

#include "engine/app_state.hpp"
#include "engine/router.hpp"

namespace engine {

// A router over `routes` that hands each of them the state and counts requests in it.
std::shared_ptr<const Router> make_router(AppState state, std::vector<Route> routes);

// The engine's own route table.
std::shared_ptr<const Router> build_router(AppState state);

}  // namespace engine
