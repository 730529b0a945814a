#pragma once

#include <QByteArray>
#include <optional>

#include "app/api/http_types.h"
#include "app/helpers/result.h"

// Redirects the client follows itself: those of a request that may change something on its peer
// (see SendOnceAccessManager), whose following by the network layer can send the request to
// the old address a second time. 307 and 308 send it again, body and all, to the new address;
// 301, 302, 303 and 305 ask there with a GET and no body, as the network layer does. As its
// default policy, a redirect from HTTPS to anything else is refused, and so is one past the
// last of `hopsLeft`.
inline constexpr int kMaxRedirects = 50;  // the network layer's own bound

// Whether an answer of `status` with the `location` header leads on to another request, sent by
// the client or by the network layer (which follows the same statuses).
bool isFollowedRedirect(int status, const QByteArray& location);

// The request an answer of `status` with the `location` header leads to; none when the answer
// is no redirect or the request one the network layer follows itself (GET, HEAD, OPTIONS), a
// failure when the redirect is refused.
std::optional<Result<HttpRequest>> redirectedRequest(const HttpRequest& request, int status,
                                                     const QByteArray& location, int hopsLeft);
