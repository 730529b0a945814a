/*
 * Lists the engine's HTTP routes and wraps them with the shared state in an immutable router. JSON
 * routes pair a decoder with a handler, so that handler receives a typed body, while the PDF route
 * takes raw bytes.
 */
#include "engine/engine_routes.hpp"

#include "engine/consulta_dfe.hpp"
#include "engine/danfe_pdf.hpp"
#include "engine/json_route.hpp"
#include "engine/manifestacao.hpp"
#include "engine/status_endpoints.hpp"

namespace engine {

std::shared_ptr<const Router> build_router(AppState state) {
  std::vector<Route> routes{
      {http::verb::get, "/health", BodyKind::None, health_handler, true},
      {http::verb::get, "/api/v1/meta", BodyKind::None, meta_handler},
      {http::verb::get, "/api/metrics/summary", BodyKind::None, metrics_summary_handler},
      {http::verb::post, "/api/v1/consulta-dfe", BodyKind::Json,
       json_route<ConsultaDfeBody>(decode_consulta_dfe_body, consulta_dfe_handler)},
      {.method = http::verb::post,
       .path = "/api/v1/danfe/pdf",
       .body = BodyKind::Bytes,
       .handler = danfe_pdf_handler,
       .cancelled_when_client_leaves = true},
      {http::verb::post, "/api/v1/manifestacao", BodyKind::Json,
       json_route<ManifestacaoBody>(decode_manifestacao_body, manifestacao_handler)},
  };
  return make_router(std::move(state), std::move(routes));
}

std::shared_ptr<const Router> make_router(AppState state, std::vector<Route> routes) {
  // The counter pointers are copied out before the state is moved away below. The router and the
  // state then share the same atomics, so requests counted by one are visible through the other.
  RequestCounters counters{state.requests_total, state.response_ms_total};
  return std::make_shared<const Router>(std::make_shared<const AppState>(std::move(state)),
                                        std::move(counters), std::move(routes));
}

}  // namespace engine
