#pragma once

#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fiscal_crypto/certificate/secret.hpp"
#include "fiscal_http/curl_multi_loop.hpp"
#include "fiscal_http/tls_trust.hpp"
#include "fiscal_http/url.hpp"

namespace fiscal::http {

// Where a transfer's connection comes from and goes after it.
enum class ConnectionReuse {
  // The loop's common cache, for peers that are shown no client certificate.
  shared,
  // A pool of its own per peer, proxy, trust set and identity presented: curl's common cache
  // would offer a connection that presented one identity to a transfer of another.
  per_identity,
};

struct HttpClientSettings {
  std::chrono::milliseconds connect_timeout{30'000};
  std::chrono::milliseconds total_timeout{90'000};
  std::size_t max_body_bytes = 64u * 1024 * 1024;
  bool tls12_at_least = true;
  // Authorities trusted beside the system's own (a PEM file, read when connecting).
  std::optional<std::string> extra_ca_file;
  // Anchors and chain helpers beside the system's own, for this client's transfers only.
  std::shared_ptr<const TlsTrust> extra_trust;
  ProxySettings proxies;
  ConnectionReuse reuse = ConnectionReuse::shared;
  std::shared_ptr<const TlsIdentity> identity;
};

struct HttpRequest {
  std::string method = "POST";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  // A 2xx answer ends the transfer at its status line: its body is never read, so one that
  // never ends cannot hold the caller.
  bool stop_at_success_status = false;
};

struct HttpAnswer {
  long status = 0;
  std::string body;  // bytes as received; empty when stopped at a success status
};

// Why an exchange gave no complete answer: it could not be sent or no answer arrived (Send),
// the answer's body broke off (ReadBody), or the body passed the size cap (BodyTooLarge).
struct HttpFailure {
  enum class Stage { Send, ReadBody, BodyTooLarge };
  Stage stage;
  std::string description;
  long status = 0;         // the answer's status when one arrived before the failure
  bool timed_out = false;  // a connect or total bound ran out
};

// Configures one transfer; exposed so that tests can check the options a request gets.
Result<std::unique_ptr<Transfer>, HttpFailure> prepare_transfer(const HttpClientSettings& settings,
                                                                HttpRequest request);

HttpFailure::Stage failure_stage(const TransferOutcome& outcome);

namespace detail {
template <class Handler>
struct SharedHandler {
  std::shared_ptr<Handler> handler;
};
}  // namespace detail

// Runs a transfer on the loop and completes on the waiting side's own executor. Everything that
// refers to the waiting side (handler, executor, work) moves into the completion that is
// posted, so the loop thread holds none of it once the waiting side may have resumed and its
// own loop may be gone.
template <class Token>
auto async_run_transfer(CurlMultiLoop& loop, std::unique_ptr<Transfer> transfer, Token&& token) {
  return boost::asio::async_initiate<Token, void(TransferOutcome)>(
      [&loop](auto handler, std::unique_ptr<Transfer> t) {
        using HandlerType = decltype(handler);
        using Executor = boost::asio::associated_executor_t<HandlerType>;
        using Work = decltype(boost::asio::make_work_guard(std::declval<const Executor&>()));
        struct Completion {
          HandlerType handler;
          Executor executor;
          Work work;
        };
        Executor executor = boost::asio::get_associated_executor(handler);
        Work work = boost::asio::make_work_guard(executor);
        auto completion = std::make_shared<Completion>(
            Completion{std::move(handler), std::move(executor), std::move(work)});
        t->on_done = [completion = std::move(completion)](TransferOutcome outcome) mutable {
          const auto& target = completion->executor;
          boost::asio::post(
              target, [completion = std::move(completion), outcome = std::move(outcome)]() mutable {
                std::move(completion->handler)(std::move(outcome));
              });
        };
        loop.perform(std::move(t));
      },
      token, std::move(transfer));
}

// One exchange: the request is sent, the whole answer read. Any status is an answer.
boost::asio::awaitable<Result<HttpAnswer, HttpFailure>> http_exchange(
    CurlMultiLoop& loop, const HttpClientSettings& settings, HttpRequest request);

}  // namespace fiscal::http
