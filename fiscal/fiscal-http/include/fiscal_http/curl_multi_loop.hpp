#pragma once

#include <curl/curl.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fiscal_core/result.hpp"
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
  // Runs on the loop thread once the transfer has finished.
  std::function<void(TransferOutcome)> on_done;

  // Filled while the transfer runs.
  TransferOutcome outcome;
  char error_buffer[CURL_ERROR_SIZE] = {};
  // Where the loop keeps it while it runs; the loop thread's alone.
  std::size_t running_slot = 0;
};

// Runs every outbound HTTP transfer of the process on one thread of its own, so that waiting
// for a peer never holds a thread that serves requests. Completions are handed back through
// each transfer's callback.
class CurlMultiLoop {
 public:
  static Result<std::shared_ptr<CurlMultiLoop>> start();
  ~CurlMultiLoop();
  CurlMultiLoop(const CurlMultiLoop&) = delete;
  CurlMultiLoop& operator=(const CurlMultiLoop&) = delete;

  // Takes the transfer over; its callback runs on the loop thread, exactly once (at once, on the
  // calling thread, when the loop has stopped).
  void perform(std::unique_ptr<Transfer> transfer);

  // Ends every running transfer (reported as aborted) and the loop thread; later transfers end
  // at once the same way. Idempotent; the destructor calls it.
  void stop();

  // The certificate stores its transfers' TLS contexts share.
  const TrustStoreCache& trust_stores() const { return trust_stores_; }

 private:
  explicit CurlMultiLoop(CURLM* multi);
  void run();
  void add(std::unique_ptr<Transfer> transfer);
  void finish(Transfer* running, CURLcode code);

  CURLM* multi_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                            // guarded by mutex_
  std::vector<std::unique_ptr<Transfer>> running_;   // loop thread only
  TrustStoreCache trust_stores_;
  std::thread thread_;
};

}  // namespace fiscal::http
