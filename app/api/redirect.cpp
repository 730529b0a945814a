/*
 * Decides whether an answer leads to another request and builds that request, which
 * HttpClient::send then sends with one hop fewer.
 */
#include "app/api/redirect.h"

#include "app/api/send_once_access_manager.h"

using namespace Qt::StringLiterals;

namespace {

bool keepsMethod(int status) {
  return status == 307 || status == 308;
}

bool becomesGet(int status) {
  return status == 301 || status == 302 || status == 303 || status == 305;
}

}  // namespace

bool isFollowedRedirect(int status, const QByteArray& location) {
  return (keepsMethod(status) || becomesGet(status)) && !location.isEmpty();
}

std::optional<Result<HttpRequest>> redirectedRequest(const HttpRequest& request, int status,
                                                     const QByteArray& location, int hopsLeft) {
  // Requests the network layer redirects itself end here, so no hop is followed twice.
  if (SendOnceAccessManager::isIdempotent(request.method) || !isFollowedRedirect(status, location))
    return std::nullopt;
  // A relative Location such as "/b" takes the scheme and host of the current URL, so it passes
  // the HTTPS check below.
  const QUrl target = request.url.resolved(QUrl(QString::fromUtf8(location)));
  // The network layer's own words for these.
  if (request.url.scheme() == u"https" && target.scheme() != u"https")
    return Result<HttpRequest>(Failure::client(u"Insecure redirect"_s));
  // Starting from 50, the fiftieth redirect arrives with 1 left and is followed; the next arrives
  // with 0.
  if (hopsLeft <= 0) return Result<HttpRequest>(Failure::client(u"Too many redirects"_s));
  HttpRequest next = request;
  next.url = target;
  if (becomesGet(status)) {
    next.method = "GET";
    next.body.reset();
    next.multipart.reset();
    // Content-Type described the body just dropped; other headers stay.
    next.headers.removeIf([](const std::pair<QByteArray, QByteArray>& header) {
      return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
  }
  return Result<HttpRequest>(std::move(next));
}
