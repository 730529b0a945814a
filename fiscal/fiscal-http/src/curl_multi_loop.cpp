#include "fiscal_http/curl_multi_loop.hpp"

#include <algorithm>

#include "fiscal_crypto/certificate/secret.hpp"

namespace fiscal::http {
namespace {

// Collects the answer body, refusing to hold more than the transfer allows. A body may carry
// secrets (the backend's company list holds archives and passphrases): as it grows, each buffer
// it leaves is wiped. What remains beyond our reach are curl's own receive buffer and the TLS
// library's record buffers, which are reused and freed without wiping.
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->outcome.body.size() + bytes > transfer->max_body_bytes) {
    transfer->outcome.body_limit_exceeded = true;
    return 0;  // curl ends the transfer with a write error
  }
  append_wiping(transfer->outcome.body, std::string_view(data, bytes));
  return bytes;
}

// Watches the status lines (interim 1xx ones included) for a transfer that stops at success.
std::size_t watch_status_line(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (!transfer->stop_at_success_status || !line.starts_with("HTTP/")) return bytes;
  const auto space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return bytes;
  const std::string_view code = line.substr(space + 1, 3);
  if (code[0] == '2' && code[1] >= '0' && code[1] <= '9' && code[2] >= '0' && code[2] <= '9') {
    transfer->outcome.stopped_at_success_status = true;
    transfer->outcome.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    return 0;  // curl ends the transfer with a write error, before any of the body
  }
  return bytes;
}

using Clock = std::chrono::steady_clock;

long milliseconds_left(std::chrono::milliseconds bound, Clock::duration spent) {
  const auto left = bound - std::chrono::duration_cast<std::chrono::milliseconds>(spent);
  return std::max<long>(1, static_cast<long>(left.count()));
}

// A transfer that waited for its pool keeps the bounds it was given from when it reached the
// loop: the wait counts against both.
void shorten_bounds(Transfer& transfer, Clock::time_point now) {
  const auto spent = now - transfer.reached_loop;
  CURL* easy = transfer.easy.get();
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   milliseconds_left(transfer.connect_timeout, spent));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds_left(transfer.total_timeout, spent));
}

TransferOutcome failed(CURLcode code, std::string description) {
  TransferOutcome outcome;
  outcome.code = code;
  outcome.error = std::move(description);
  return outcome;
}

void global_init_once() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)init;
}

}  // namespace

Result<std::shared_ptr<CurlMultiLoop>> CurlMultiLoop::start(ConnectionLimits limits) {
  global_init_once();
  CURLM* multi = curl_multi_init();
  if (multi == nullptr)
    return err(FiscalError::network("Failed to build HTTP client: curl_multi_init failed"));
  return std::shared_ptr<CurlMultiLoop>(new CurlMultiLoop(multi, limits));
}

CurlMultiLoop::CurlMultiLoop(CURLM* multi, ConnectionLimits limits)
    : multi_(multi), pools_(limits) {
  thread_ = std::thread([this] { run(); });
}

CurlMultiLoop::~CurlMultiLoop() {
  stop();
  curl_multi_cleanup(multi_);
}

void CurlMultiLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
}

void CurlMultiLoop::perform(std::unique_ptr<Transfer> transfer) {
  CURL* easy = transfer->easy.get();
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error_buffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, watch_status_line);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  transfer->tls.stores = &trust_stores_;
  {
    std::lock_guard lock(mutex_);
    // The loop thread reads stopping_ under the same lock when it takes the incoming
    // transfers, so a transfer either reaches it or ends here.
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      transfer.reset();
    }
  }
  if (!transfer) {
    curl_multi_wakeup(multi_);
    return;
  }
  end(std::move(transfer),
      failed(CURLE_ABORTED_BY_CALLBACK, curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK)));
}

// The transfer goes before the caller resumes: its connection settings and buffers with it.
void CurlMultiLoop::end(std::unique_ptr<Transfer> transfer, TransferOutcome outcome) {
  auto on_done = std::move(transfer->on_done);
  ConnectionPool* pool = transfer->pooled.pool;
  transfer.reset();
  if (pool != nullptr) {
    pools_.finished(*pool, Clock::now());
    start_waiting();
  }
  if (on_done) on_done(std::move(outcome));
}

void CurlMultiLoop::add(std::unique_ptr<Transfer> transfer) {
  if (!transfer->pool_key) {
    run_now(std::move(transfer));
    return;
  }
  const auto now = Clock::now();
  transfer->reached_loop = now;
  // A changed file of authorities names another set: connections verified under the old one
  // are not offered to later requests.
  *transfer->pool_key += TrustStoreCache::key_for(transfer->tls.trust).value_or("unreadable");
  if (!start_pooled(transfer, now)) waiting_.push_back(std::move(transfer));
}

bool CurlMultiLoop::start_pooled(std::unique_ptr<Transfer>& transfer, Clock::time_point now) {
  ConnectionPool* pool = pools_.pool_for(*transfer->pool_key, transfer->tls.trust.extra, now);
  if (pool == nullptr) {
    TransferOutcome outcome =
        failed(CURLE_OUT_OF_MEMORY, "could not make a connection cache for " + transfer->origin);
    end(std::move(transfer), std::move(outcome));
    return true;
  }
  if (!pools_.may_start(*pool)) return false;
  transfer->pooled.pool = pool;
  pools_.start(transfer->pooled, transfer->easy.get());
  shorten_bounds(*transfer, now);
  run_now(std::move(transfer));
  return true;
}

// A transfer that ends while the waiting ones are looked at (curl refused to take it) asks for
// another look instead of starting one inside this one.
void CurlMultiLoop::start_waiting() {
  if (closing_) return;
  if (starting_waiting_) {
    look_again_ = true;
    return;
  }
  starting_waiting_ = true;
  do {
    look_again_ = false;
    const auto now = Clock::now();
    for (auto next = waiting_.begin(); next != waiting_.end();) {
      if (start_pooled(*next, now))
        next = waiting_.erase(next);
      else
        ++next;
    }
  } while (look_again_);
  starting_waiting_ = false;
}

std::optional<Clock::time_point> CurlMultiLoop::expire_waiting(Clock::time_point now) {
  std::optional<Clock::time_point> next;
  for (auto transfer = waiting_.begin(); transfer != waiting_.end();) {
    const auto due = (*transfer)->reached_loop + (*transfer)->connect_timeout;
    if (due > now) {
      if (!next || due < *next) next = due;
      ++transfer;
      continue;
    }
    std::unique_ptr<Transfer> expired = std::move(*transfer);
    transfer = waiting_.erase(transfer);
    const std::string description =
        "Connection timed out after " + std::to_string(expired->connect_timeout.count()) +
        " milliseconds: every connection allowed to " + expired->origin + " was busy";
    end(std::move(expired), failed(CURLE_OPERATION_TIMEDOUT, description));
  }
  return next;
}

void CurlMultiLoop::run_now(std::unique_ptr<Transfer> transfer) {
  Transfer* running = transfer.get();
  running->running_slot = running_.size();
  running_.push_back(std::move(transfer));
  if (curl_multi_add_handle(multi_, running->easy.get()) != CURLM_OK)
    finish(running, CURLE_FAILED_INIT);
}

// curl's second attempt at a request was about to ride another kept connection and was stopped
// before sending anything: the request goes once more, on a new connection, within the bounds
// it had from the start.
bool CurlMultiLoop::retry_on_new_connection(std::unique_ptr<Transfer>& transfer, CURLcode code) {
  PooledUse& use = transfer->pooled;
  if (code != CURLE_ABORTED_BY_CALLBACK || !use.retry_wanted || closing_) return false;
  use.retry_wanted = false;
  use.retried = true;
  use.attempts = 0;
  use.sockets_at_last_attempt = use.sockets_opened;
  transfer->outcome = {};
  transfer->error_buffer[0] = '\0';
  transfer->tls.error.clear();
  CURL* easy = transfer->easy.get();
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  shorten_bounds(*transfer, Clock::now());
  run_now(std::move(transfer));
  return true;
}

// The last running transfer takes the finished one's slot, so that no search is needed.
void CurlMultiLoop::finish(Transfer* running, CURLcode code) {
  CURL* easy = running->easy.get();
  curl_multi_remove_handle(multi_, easy);
  const std::size_t slot = running->running_slot;
  std::unique_ptr<Transfer> transfer = std::move(running_[slot]);
  if (slot + 1 != running_.size()) {
    running_[slot] = std::move(running_.back());
    running_[slot]->running_slot = slot;
  }
  running_.pop_back();
  if (retry_on_new_connection(transfer, code)) return;

  TransferOutcome& outcome = transfer->outcome;
  outcome.code = code;
  if (!outcome.stopped_at_success_status)
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  if (code != CURLE_OK) {
    outcome.error = !transfer->tls.error.empty()        ? std::move(transfer->tls.error)
                    : transfer->error_buffer[0] != '\0' ? std::string(transfer->error_buffer)
                                                        : std::string(curl_easy_strerror(code));
  }
  TransferOutcome result = std::move(outcome);
  end(std::move(transfer), std::move(result));
}

void CurlMultiLoop::run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> added;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      added.swap(incoming_);
      stopping = stopping_;
    }
    for (auto& transfer : added) add(std::move(transfer));
    if (stopping) {
      // Whatever is still waiting or running ends now, reported as aborted, and the kept
      // connections close.
      closing_ = true;
      const TransferOutcome aborted =
          failed(CURLE_ABORTED_BY_CALLBACK, curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK));
      while (!waiting_.empty()) {
        std::unique_ptr<Transfer> transfer = std::move(waiting_.front());
        waiting_.pop_front();
        end(std::move(transfer), aborted);
      }
      while (!running_.empty()) finish(running_.back().get(), CURLE_ABORTED_BY_CALLBACK);
      pools_.close_all();
      return;
    }

    int still_running = 0;
    curl_multi_perform(multi_, &still_running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Set when the loop took the transfer over.
      void* running = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &running);
      finish(static_cast<Transfer*>(running), message->data.result);
    }
    // Wakes for the next idle pool to close or waiting transfer to expire, at least each second.
    const auto now = Clock::now();
    auto wake = now + std::chrono::seconds(1);
    if (const auto due = expire_waiting(now)) wake = std::min(wake, *due);
    if (const auto due = pools_.close_idle(now)) wake = std::min(wake, *due);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max<long long>(1, wait + 1)),
                    nullptr);
  }
}

}  // namespace fiscal::http
