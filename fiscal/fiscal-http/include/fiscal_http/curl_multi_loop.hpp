#pragma once

#include <curl/curl.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fiscal_core/result.hpp"
#include "fiscal_http/connection_pools.hpp"
#include "fiscal_http/tls_setup.hpp"

namespace fiscal::http {

// What one transfer came to. `status` is 0 when no answer header arrived.
struct TransferOutcome {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::string error;  // curl's description of a failure, empty on success
  bool body_limit_exceeded = false;
  bool stopped_at_success_status = false;
};

// An easy handle ready to run, with the buffers its options point into.
struct Transfer {
  struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::string request_body;
  std::size_t max_body_bytes = 0;
  bool stop_at_success_status = false;
  TlsSetup tls;
  std::chrono::milliseconds connect_timeout{0};
  std::chrono::milliseconds total_timeout{0};
  // Set for a transfer that rides a connection kept for its peer and identity: the key's part
  // that names peer, proxy and identity. The loop adds the trust sources as their files are now.
  std::optional<std::string> pool_key;
  std::string origin;  // scheme, host and port, for the words of a failure
  // Runs on the loop thread once the transfer has finished.
  std::function<void(TransferOutcome)> on_done;

  // Filled while the transfer runs.
  TransferOutcome outcome;
  char error_buffer[CURL_ERROR_SIZE] = {};
  // The loop thread's alone: where it keeps the transfer while it runs, when the transfer
  // reached it, and its attempts on kept connections.
  std::size_t running_slot = 0;
  std::chrono::steady_clock::time_point reached_loop;
  PooledUse pooled;
};

// Runs every outbound HTTP transfer of the process on one thread of its own, so that waiting
// for a peer never holds a thread that serves requests. Completions are handed back through
// each transfer's callback.
class CurlMultiLoop {
 public:
  static Result<std::shared_ptr<CurlMultiLoop>> start(ConnectionLimits limits = {});
  ~CurlMultiLoop();
  CurlMultiLoop(const CurlMultiLoop&) = delete;
  CurlMultiLoop& operator=(const CurlMultiLoop&) = delete;

  // Takes the transfer over; its callback runs on the loop thread, exactly once (at once, on the
  // calling thread, when the loop has stopped).
  void perform(std::unique_ptr<Transfer> transfer);

  // Ends every running or waiting transfer (reported as aborted), closes every kept connection
  // and ends the loop thread; later transfers end at once the same way. Idempotent; the
  // destructor calls it.
  void stop();

  // Sockets open for kept connections (and attempts at them), over every key.
  std::size_t kept_sockets() const { return pools_.open_sockets.load(); }

  // The certificate stores its transfers' TLS contexts share.
  const TrustStoreCache& trust_stores() const { return trust_stores_; }

 private:
  CurlMultiLoop(CURLM* multi, ConnectionLimits limits);
  void run();
  void add(std::unique_ptr<Transfer> transfer);
  void run_now(std::unique_ptr<Transfer> transfer);
  // Starts the pooled transfer if its pool has room; false leaves it with the caller.
  bool start_pooled(std::unique_ptr<Transfer>& transfer, std::chrono::steady_clock::time_point now);
  void start_waiting();
  // Fails the waiting transfers that waited their connect bound; returns the next such moment.
  std::optional<std::chrono::steady_clock::time_point> expire_waiting(
      std::chrono::steady_clock::time_point now);
  bool retry_on_new_connection(std::unique_ptr<Transfer>& transfer, CURLcode code);
  void finish(Transfer* running, CURLcode code);
  void end(std::unique_ptr<Transfer> transfer, TransferOutcome outcome);

  CURLM* multi_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                            // guarded by mutex_
  // Loop thread only: transfers running, and pooled ones waiting for their pool to have room,
  // in the order they came.
  std::vector<std::unique_ptr<Transfer>> running_;
  std::deque<std::unique_ptr<Transfer>> waiting_;
  bool closing_ = false;
  bool starting_waiting_ = false;
  bool look_again_ = false;
  ConnectionPools pools_;
  TrustStoreCache trust_stores_;
  std::thread thread_;
};

}  // namespace fiscal::http
