#pragma once

#include <nlohmann/json.hpp>

#include "engine/app_state.hpp"
#include "engine/http_types.hpp"

namespace engine {

inline constexpr std::string_view kServiceName = "tolvara-fiscal-documents-engine";
inline constexpr std::string_view kServiceVersion = "0.1.0";

asio::awaitable<Response> health_handler(const AppState& state, Request request);
asio::awaitable<Response> meta_handler(const AppState& state, Request request);
asio::awaitable<Response> metrics_summary_handler(const AppState& state, Request request);

// The body of /api/v1/meta, keys in their fixed order.
nlohmann::ordered_json meta_payload();

// The mean of `total_ms` over `count` requests, to one decimal, halves away from zero.
double average_response_ms(std::uint64_t total_ms, std::uint64_t count);

}  // namespace engine
