#include "fiscal_http/curl_multi_loop.hpp"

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

void global_init_once() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)init;
}

}  // namespace

Result<std::shared_ptr<CurlMultiLoop>> CurlMultiLoop::start() {
  global_init_once();
  CURLM* multi = curl_multi_init();
  if (multi == nullptr)
    return err(FiscalError::network("Failed to build HTTP client: curl_multi_init failed"));
  return std::shared_ptr<CurlMultiLoop>(new CurlMultiLoop(multi));
}

CurlMultiLoop::CurlMultiLoop(CURLM* multi) : multi_(multi) {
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
  TransferOutcome aborted;
  aborted.code = CURLE_ABORTED_BY_CALLBACK;
  aborted.error = curl_easy_strerror(aborted.code);
  auto on_done = std::move(transfer->on_done);
  transfer.reset();
  if (on_done) on_done(std::move(aborted));
}

void CurlMultiLoop::add(std::unique_ptr<Transfer> transfer) {
  Transfer* running = transfer.get();
  running->running_slot = running_.size();
  running_.push_back(std::move(transfer));
  if (curl_multi_add_handle(multi_, running->easy.get()) != CURLM_OK)
    finish(running, CURLE_FAILED_INIT);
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

  TransferOutcome& outcome = transfer->outcome;
  outcome.code = code;
  if (!outcome.stopped_at_success_status)
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  if (code != CURLE_OK) {
    outcome.error = !transfer->tls.error.empty()        ? std::move(transfer->tls.error)
                    : transfer->error_buffer[0] != '\0' ? std::string(transfer->error_buffer)
                                                        : std::string(curl_easy_strerror(code));
  }
  auto on_done = std::move(transfer->on_done);
  TransferOutcome result = std::move(outcome);
  transfer.reset();  // the connection settings and buffers go before the caller resumes
  if (on_done) on_done(std::move(result));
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
      // Whatever is still running ends now, reported as aborted.
      while (!running_.empty()) finish(running_.back().get(), CURLE_ABORTED_BY_CALLBACK);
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
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace fiscal::http
