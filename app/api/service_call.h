#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>
#include <variant>

#include "app/api/endpoint.h"
#include "app/api/http_types.h"
#include "app/api/url_building.h"
#include "app/helpers/result.h"

class HttpClient;
struct AppContext;
struct ServiceUrls;

// The services of `ServiceUrls` a flow talks to, each with its endpoint table: `monitor_api` and
// `sped_api`. The update server, whose address comes whole with the update settings, is called on
// that address with `update_api`.
enum class Service { Monitor, Sped };

// The base URL of `service` in `urls`.
const QString& serviceBaseUrl(const ServiceUrls& urls, Service service);

// What a request carries: nothing (neither body nor content type), a JSON value as compact UTF-8
// with exactly "Content-Type: application/json", or a multipart form (its content type comes with
// the form's boundary).
using RequestBody = std::variant<std::monostate, nlohmann::ordered_json, MultipartBody>;

// The request of `endpoint` on `base`: the endpoint's method, time-out, lane, deadline and reply
// bound, its placeholders filled from `args`, then the query and the body. Fails when the URL
// cannot be built.
Result<HttpRequest> serviceRequest(const QString& base, const Endpoint& endpoint,
                                   const PathArgs& args = {}, const Query& query = {},
                                   RequestBody body = {});

// The app's one call of a service: the request of `endpoint` on `base` sent, and its reply or
// failure. A URL that cannot be built fails unsent.
QCoro::Task<Result<HttpResponse>> callService(HttpClient& http, QString base, Endpoint endpoint,
                                              PathArgs args = {}, Query query = {},
                                              RequestBody body = {});

// The same on the base URL `context` gives `service`.
QCoro::Task<Result<HttpResponse>> callService(AppContext& context, Service service,
                                              Endpoint endpoint, PathArgs args = {},
                                              Query query = {}, RequestBody body = {});
