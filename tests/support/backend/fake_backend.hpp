#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

struct BackendRequest {
  std::string method;
  std::string target;  // as sent: path and query, nothing decoded or merged
  std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
  std::string body;            // the payload bytes (a chunked body is recorded without its framing)
  std::size_t connection = 0;  // the accepted connection that carried it, counted from 1

  // The first value of the header `name`, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

struct BackendReply {
  enum class Kind {
    answer,   // status line, headers, whole body
    hang,     // never answer; the connection closes when the hangs are released
    cut_off,  // announce the whole body, send `cut_off_after` bytes of it, then close
    reset,    // abort the connection (RST), nothing written
    drop,     // close the connection (an end of stream, as a dying peer or proxy gives), nothing
              // written
    hold,     // wait until the holds are released, then answer as `answer` would
    trickle,  // status line and headers at once, then the body in `pieces`, `delay` apart
    stream,   // as trickle, but chunked: no length announced, each piece a chunk; then the last
              // chunk, or, with `stalls`, nothing more until the client goes
  };

  Kind kind = Kind::answer;
  int status = 200;
  std::string content_type = "application/json";               // empty: no Content-Type header
  std::string body = "[]";                                     // any bytes
  std::vector<std::pair<std::string, std::string>> headers{};  // extra, written in this order
  std::chrono::milliseconds delay{0};  // waited before answering, cutting off or resetting
  std::size_t cut_off_after = 0;
  std::size_t pieces = 1;
  bool stalls = false;

  static BackendReply json(int status, std::string body);
  static BackendReply redirect(std::string location, int status = 302);
  static BackendReply hang();
  static BackendReply cut_off(std::string body, std::size_t sent);
  static BackendReply reset();
  static BackendReply drop();
  // The same reply, sent only once the test releases the holds.
  static BackendReply held(BackendReply reply);
  static BackendReply trickle(std::string body, std::size_t pieces,
                              std::chrono::milliseconds delay);
  // A chunked 200 whose body comes in `pieces` at once; with `stalls` it never ends.
  static BackendReply stream(std::string body, std::size_t pieces, bool stalls = false);
};

using BackendScript = std::function<BackendReply(const BackendRequest&)>;

// A monitor backend stand-in: plain HTTP on a free loopback port, one coroutine per
// connection, so any number of hanging requests leaves the others served. It records every
// request and answers as the test's script says (200 "[]" without one). Scripts run on the
// server's threads and should return promptly: waiting is what `delay` and `hang` are for.
class FakeBackend {
 public:
  FakeBackend();
  ~FakeBackend();  // closes every connection, hanging ones included
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  std::string base_url() const;  // "http://127.0.0.1:PORT"
  unsigned short port() const;

  void reply_with(BackendScript script);

  // A request is recorded once its reply is chosen (and, for a hang, once it hangs), so
  // after waiting for it a test may act on that reply, e.g. release it.
  std::vector<BackendRequest> requests() const;
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

  // The requests held now: recorded and waiting for a release.
  std::vector<BackendRequest> held_requests() const;

  // Ends every request hanging now by closing its connection without an answer.
  void release_hangs();
  // Answers every request held now.
  void release_holds();

 private:
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace test_support
