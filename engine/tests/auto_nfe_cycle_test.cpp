/*
 * Runs the automatic consult cycle in process against a fake HTTP backend and compares the exact
 * sequence of its log lines and waits. Each test prepares the settings and the backend's replies,
 * starts the cycle with a number of waits that may end, and blocks until the transcript has the
 * expected number of entries. The first wait past that number suspends the cycle, so with scripted
 * waits the transcript stands still while it is compared. One test uses real timers instead, to
 * show that huge settings do not wrap into short waits.
 */
#include "engine/auto_nfe.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/environment.hpp"
#include "engine/runtime.hpp"
#include "fake_backend.hpp"

namespace engine {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using test_support::BackendReply;
using test_support::BackendRequest;
using test_support::FakeBackend;
using Lines = std::vector<std::string>;

// The CycleRun destructor searches each transcript line for this value, so it must not occur in
// any text that a test makes the backend return.
const std::string kKey = "chave-interna-secreta";
const std::string kCompaniesPath = "/api/fiscal-documents/internal/engine-companies";
// The largest 64-bit unsigned value: one second more wraps to 0, and turning it into minutes
// multiplies it by 60, so it reaches every overflow the waits could have.
constexpr std::uint64_t kMax = 18446744073709551615u;

// Builds the body of the branch list from (companyId, branchId, branchName) rows. The values go in
// untouched, blanks included, so that trimming and skipping are left to the cycle. No rows give
// "[]".
std::string companies(std::initializer_list<std::tuple<int, std::string, std::string>> rows) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, branch, name] : rows)
    list.push_back({{"companyId", id}, {"branchId", branch}, {"branchName", name}});
  return list.dump();
}

// Takes the branch id as it appears in the path, already encoded; the ids used in these tests need
// no encoding.
std::string consult_target(const std::string& segment) {
  return "/api/monitor/fiscal-documents/branches/" + segment + "/consult";
}

// The cycle on a loop of its own against a fake backend. Its lines and waits go to one
// transcript ("wait Ns"); the first `waits_that_end` waits end at once (running `on_wait` with
// their number first, on the cycle's own thread), every later one never ends. With
// `real_waits` the cycle waits on the runtime's timers instead.
class CycleRun {
 public:
  // The given settings are applied after the two defaults, so a test can replace the base URL or
  // the key as well as add to them.
  explicit CycleRun(std::initializer_list<std::pair<std::string, std::string>> settings = {}) {
    env_->set("TOLVARA_API_BASE_URL", backend.base_url());
    env_->set("FISCAL_INTERNAL_API_KEY", kKey);
    for (auto& [name, value] : settings) env_->set(name, value);
  }

  ~CycleRun() {
    // Stopping while a request is in flight would leave its completion without a loop.
    {
      // Waits for the cycle to reach its suspended wait, where no request is open. waits_seen_
      // stays 0 for a disabled cycle, for one with real waits and for one that was never started,
      // and then there is nothing to wait for. With waits_that_end_ at 2, the condition holds once
      // the third wait has been recorded.
      std::unique_lock lock(mutex_);
      EXPECT_TRUE(waits_seen_ == 0 || changed_.wait_for(lock, 30s, [&] {
        return waits_seen_ > waits_that_end_;
      })) << "the cycle never reached the wait that does not end";
    }
    // Checked here so that every test in the file also proves that the internal key never reaches
    // a log line.
    for (const auto& line : transcript()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }

  // Set on_wait, consult_bound and the backend's replies before this call: the bound is copied
  // into the hooks here, and the cycle's thread reads the others without a lock once it runs. Call
  // it once for each CycleRun.
  void start(std::size_t waits_that_end, bool real_waits = false) {
    waits_that_end_ = waits_that_end;
    AutoNfeHooks hooks;
    hooks.write_line = [this](std::string_view line) { record(std::string(line)); };
    // Without this hook the cycle falls back to the runtime's timers, and its waits leave no entry
    // in the transcript.
    if (!real_waits) hooks.wait = [this](auto length) { return scripted_wait(length); };
    hooks.consult_bound = consult_bound;
    start_auto_nfe(build_app_state(env_, runtime_->workers(), runtime_->transfers().value()),
                   runtime_->loops().main_context().get_executor(), std::move(hooks));
    // The loop starts last, so the cycle was already queued on it with all its hooks in place.
    runtime_->start();
  }

  // Returns true as soon as there are at least `count` entries and false on timeout. Tests pass
  // the index of the suspending wait plus one, so that nothing can be added between this call and
  // the comparison.
  bool wait_for_entries(std::size_t count, std::chrono::milliseconds timeout = 30s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return transcript_.size() >= count; });
  }
  // Returns a copy taken under the lock, since the cycle's thread may still be appending.
  Lines transcript() const {
    std::lock_guard lock(mutex_);
    return transcript_;
  }
  MapEnvironment& env() { return *env_; }

  FakeBackend backend;
  std::function<void(std::size_t)> on_wait;
  std::chrono::milliseconds consult_bound = 30min;

 private:
  void record(std::string entry) {
    std::lock_guard lock(mutex_);
    transcript_.push_back(std::move(entry));
    changed_.notify_all();
  }

  // Stands in for the cycle's timer. The entry and the wait's number, counted from 1, are set
  // under one lock, so a test that sees the entry also finds the count up to date. Lengths are cut
  // to whole seconds.
  asio::awaitable<void> scripted_wait(std::chrono::steady_clock::duration length) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length).count();
    std::size_t number = 0;
    {
      std::lock_guard lock(mutex_);
      transcript_.push_back("wait " + std::to_string(seconds) + "s");
      number = ++waits_seen_;
      changed_.notify_all();
    }
    // Called with the lock released, so that the callback may use transcript() or
    // wait_for_entries() without deadlock. It runs before the wait ends, so a setting changed here
    // is in place for whatever the cycle does next.
    if (on_wait) on_wait(number);
    // With waits_that_end_ at 2, waits 1 and 2 return at once and wait 3 suspends for the longest
    // duration the clock has. The coroutine gives up the thread meanwhile, so the loop can still
    // be stopped.
    if (number > waits_that_end_) co_await wait_for(std::chrono::steady_clock::duration::max());
  }

  // Shared with the app state, which is how a change made through env() reaches a cycle that is
  // already running.
  std::shared_ptr<MapEnvironment> env_ = std::make_shared<MapEnvironment>();
  // Written in start() before the loop runs and left alone afterwards, which is why scripted_wait
  // may read it without the lock.
  std::size_t waits_that_end_ = 0;
  std::size_t waits_seen_ = 0;
  // Guards transcript_ and waits_seen_; mutable so that the const transcript() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Lines transcript_;
  // Last, so that the cycle's loop has ended before what it writes to goes.
  std::unique_ptr<Runtime> runtime_ = Runtime::create({.io_loops = 1, .workers = 1}).value();
};

// The switch is trimmed and compared without regard to case. Words outside the accepted set, "on"
// among them, leave the cycle running.
TEST(AutoNfeCycle, DisabledSwitchStartsNoTask) {
  for (std::string on : {" TRUE ", "Sim", "1", "yes"}) {
    CycleRun run({{"FISCAL_DOCUMENTS_AUTO_DISABLED", on}});
    run.start(0);
    // Written before start_auto_nfe returns, and nothing follows it.
    EXPECT_EQ(run.transcript(),
              Lines{"Auto NFe: desabilitado por FISCAL_DOCUMENTS_AUTO_DISABLED."});
    // Here the timeout is the expected result: 300 ms pass without a second entry, so no task was
    // started.
    EXPECT_FALSE(run.wait_for_entries(2, 300ms)) << on;
  }
  for (std::string off : {"false", "0", "on", ""}) {
    CycleRun run({{"FISCAL_DOCUMENTS_AUTO_DISABLED", off}});
    // With 0 waits allowed to end, the cycle halts in its start delay and sends no request.
    run.start(0);
    ASSERT_TRUE(run.wait_for_entries(2)) << off;
    EXPECT_EQ(run.transcript(),
              (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.", "wait 15s"}));
  }
}

// The start delay and one retry wait end, and the third wait holds the cycle. That gives two
// fetches, each finding no branch and each followed by the default 300 s.
TEST(AutoNfeCycle, DefaultSettingsAndAnEmptyList) {
  CycleRun run;
  run.start(2);
  ASSERT_TRUE(run.wait_for_entries(6));
  EXPECT_EQ(
      run.transcript(),
      (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.", "wait 15s",
             "Auto NFe: nenhuma filial com A1 pronta; nova tentativa em 300s.", "wait 300s",
             "Auto NFe: nenhuma filial com A1 pronta; nova tentativa em 300s.", "wait 300s"}));
  const auto requests = run.backend.requests();
  // One fetch for each wait that ended; a third would need the suspended wait to end.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, kCompaniesPath);
  EXPECT_EQ(requests[0].header("X-Fiscal-Internal-Key"), kKey);
}

// Three of the four rows have an id that is blank after trimming. They still count in the "4
// filial(is)" line, which is written before rows are skipped, but they cause no consult line, no
// request and no gap.
TEST(AutoNfeCycle, BlankBranchIdsAreSkippedWithoutALineOrAGap) {
  CycleRun run({{"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"}});
  // The id of row 3 is trimmed, no-break space included, and gives "b3", while its name is logged
  // with its blanks, as "( Loja 3 )".
  const std::string list = companies(
      {{1, " ", "Vazia"}, {2, "", "Sem id"}, {3, "\u00A0 b3 ", " Loja 3 "}, {4, "\t", ""}});
  run.backend.reply_with([list](const BackendRequest& request) {
    return request.method == "GET" ? BackendReply::json(200, list) : BackendReply::json(200, "ok");
  });
  // The waits are 15 s, the single 1 s gap and the interval. The gap also follows the last branch,
  // just before the closing line.
  run.start(2);
  ASSERT_TRUE(run.wait_for_entries(8));
  EXPECT_EQ(run.transcript(),
            (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.", "wait 15s",
                   "Auto NFe: iniciando ciclo com 4 filial(is).",
                   "Auto NFe: consultando filial b3 ( Loja 3 ) companyId 3",
                   "Auto NFe: filial b3 consultada. ok", "wait 1s",
                   "Auto NFe: ciclo concluido; proximo em 60 min.", "wait 3600s"}));
  const auto requests = run.backend.requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, consult_target("b3"));
}

// The list is decoded as a whole before any branch is consulted, so the valid row b1 does not get
// through on its own. The next attempt fetches the list again and goes on normally.
TEST(AutoNfeCycle, OneRowWithoutBranchNameRefusesTheWholeList) {
  CycleRun run({{"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", "1"},
                {"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"}});
  std::atomic<int> fetches = 0;
  run.backend.reply_with([&fetches](const BackendRequest& request) {
    if (request.method != "GET") return BackendReply::json(200, "{}");
    // Only the first fetch returns the faulty list, with branchName missing from its second row.
    if (++fetches == 1)
      return BackendReply::json(
          200,
          R"([{"companyId":1,"branchId":"b1","branchName":"A"},{"companyId":2,"branchId":"b2"}])");
    return BackendReply::json(200, companies({{1, "b1", "A"}}));
  });
  // The start delay and the error retry end; the gap after b1 is the third wait and holds the
  // cycle at entry 8.
  run.start(2);
  ASSERT_TRUE(run.wait_for_entries(8));
  const Lines lines = run.transcript();
  // The middle of this line is the parser's own wording, so only its start, its end and the name
  // of the missing field are checked.
  EXPECT_TRUE(lines[2].starts_with("Auto NFe: JSON invalido de engine-companies: ")) << lines[2];
  EXPECT_NE(lines[2].find("branchName"), std::string::npos) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(". Nova tentativa em 1s.")) << lines[2];
  EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 8),
            (Lines{"wait 1s", "Auto NFe: iniciando ciclo com 1 filial(is).",
                   "Auto NFe: consultando filial b1 (A) companyId 1",
                   "Auto NFe: filial b1 consultada. {}", "wait 1s"}));
  // Nobody was consulted in the refused attempt.
  const auto requests = run.backend.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[2].method, "POST");
}

// The key is read again at each attempt. Empty, blank and non-UTF-8 values are all reported as
// empty, and no request is sent until a usable key is there.
TEST(AutoNfeCycle, EmptyKeyRetriesWithoutAnyRequestAndIsReadAnew) {
  CycleRun run({{"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", "1"}});
  run.env().set("FISCAL_INTERNAL_API_KEY", "");
  // Wait 1 is the start delay, so the first attempt sees the empty key set above. Waits 2, 3 and 4
  // each prepare the attempt that follows them: blanks, then a byte that is not valid UTF-8, then
  // the real key with spaces around it.
  run.on_wait = [&run](std::size_t number) {
    if (number == 2) run.env().set("FISCAL_INTERNAL_API_KEY", " \t\u00A0");
    if (number == 3) run.env().set("FISCAL_INTERNAL_API_KEY", "\xFF");
    if (number == 4) run.env().set("FISCAL_INTERNAL_API_KEY", " " + kKey + " ");
  };
  run.start(4);
  ASSERT_TRUE(run.wait_for_entries(10));
  const std::string key_line = "Auto NFe: FISCAL_INTERNAL_API_KEY vazia; nova tentativa em 1s.";
  EXPECT_EQ(
      run.transcript(),
      (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.", "wait 15s", key_line,
             "wait 1s", key_line, "wait 1s", key_line, "wait 1s",
             "Auto NFe: nenhuma filial com A1 pronta; nova tentativa em 300s.", "wait 300s"}));
  const auto requests = run.backend.requests();
  // Four attempts, but only the last one had a key to send.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("X-Fiscal-Internal-Key"), kKey);  // trimmed
}

// Each kind of failed fetch, from an HTTP error to a broken connection, gives one line that ends
// with the retry notice, and then the error wait instead of the empty-list wait.
TEST(AutoNfeCycle, FailedFetchesGiveTheirLineAndTheErrorRetry) {
  const std::string long_body(700, 'x');
  struct Case {
    BackendReply reply;
    std::string line_start;
    std::string whole_line;  // when the line has no client text in it
  };
  // The 500th character is the three-byte euro sign. A cut at 500 characters keeps it whole and
  // gives 502 bytes; a cut at 500 bytes would split it.
  const std::string multibyte = std::string(499, 'a') + "€ fim";
  // A quoted error body is limited to 500 characters: "<html>" takes 6 of them, which leaves 494
  // of the x's. The third case is valid JSON but an object where an array is expected, so it is
  // reported as invalid too.
  const Case cases[] = {
      {BackendReply::json(404, "<html>" + long_body),
       {},
       "Auto NFe: HTTP 404 ao listar empresas do motor: <html>" + long_body.substr(0, 494) +
           ". Nova tentativa em 7s."},
      {BackendReply::json(500, multibyte),
       {},
       "Auto NFe: HTTP 500 ao listar empresas do motor: " + std::string(499, 'a') +
           "€. Nova tentativa em 7s."},
      {BackendReply::json(200, R"({"rows":[]})"),
       "Auto NFe: JSON invalido de engine-companies: ",
       {}},
      {BackendReply::reset(), "Auto NFe: API Tolvara indisponivel: ", {}},
      {BackendReply::cut_off(long_body, 10),
       "Auto NFe: Resposta da API Tolvara indisponivel: ",
       {}},
  };
  // Every case gets a fresh run, so entry 2 is always the line for its first and only fetch.
  for (const auto& c : cases) {
    CycleRun run({{"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", "7"}});
    run.backend.reply_with([reply = c.reply](const auto&) { return reply; });
    run.start(1);
    ASSERT_TRUE(run.wait_for_entries(4));
    const Lines lines = run.transcript();
    if (!c.whole_line.empty()) {
      EXPECT_EQ(lines[2], c.whole_line);
    } else {
      EXPECT_TRUE(lines[2].starts_with(c.line_start)) << lines[2];
      EXPECT_TRUE(lines[2].ends_with(". Nova tentativa em 7s.")) << lines[2];
      EXPECT_GT(lines[2].size(), c.line_start.size() + 22) << "the client's text is quoted";
    }
    EXPECT_EQ(lines[3], "wait 7s");
    EXPECT_EQ(run.backend.requests().size(), 1u);
  }
}

// The gap is looked up for each cycle, while the interval and the start delay keep the values they
// had at the start. Two full cycles run, with all three settings changed between them.
TEST(AutoNfeCycle, GapIsReadEachCycleAndTheOtherSettingsOnce) {
  CycleRun run({{"FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", "1"},
                {"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"},
                {"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"}});
  const std::string list = companies({{5, "b5", "Cinco"}, {5, "b5", "Cinco"}});
  run.backend.reply_with([list](const BackendRequest& request) {
    return request.method == "GET" ? BackendReply::json(200, list) : BackendReply::json(204, "");
  });
  run.on_wait = [&run](std::size_t number) {
    // The waits before it are the start delay and two gaps, so number 4 falls between the cycles.
    if (number != 4) return;  // the first interval wait
    run.env().set("FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "+4");
    run.env().set("FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", "9");
    run.env().set("FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "9");
  };
  // Waits 5 and 6 are the gaps of the second cycle, now 4 s because "+4" parses as 4. Wait 7 is
  // the interval, still 60 s and not 540 s, and it holds the cycle at entry 20.
  run.start(6);
  ASSERT_TRUE(run.wait_for_entries(20));
  const std::string consulting = "Auto NFe: consultando filial b5 (Cinco) companyId 5";
  const std::string consulted = "Auto NFe: filial b5 consultada. ";
  const std::string start = "Auto NFe: iniciando ciclo com 2 filial(is).";
  const std::string done = "Auto NFe: ciclo concluido; proximo em 1 min.";
  // A branch listed twice is consulted twice.
  EXPECT_EQ(run.transcript(), (Lines{"Auto NFe: ativo. Intervalo 1 min; primeira tentativa em 1s.",
                                     "wait 1s",
                                     start,
                                     consulting,
                                     consulted,
                                     "wait 1s",
                                     consulting,
                                     consulted,
                                     "wait 1s",
                                     done,
                                     "wait 60s",
                                     start,
                                     consulting,
                                     consulted,
                                     "wait 4s",
                                     consulting,
                                     consulted,
                                     "wait 4s",
                                     done,
                                     "wait 60s"}));
}

// Five branches end in five different ways, and none of them stops the cycle or skips the gap that
// follows. Each branch takes three entries (consulting, result, gap) from entry 3 on, so the
// result of the nth branch, counted from 0, is at 4 + 3n: "hang" at 4, "reset" at 7.
TEST(AutoNfeCycle, EachConsultOutcomeHasItsLineAndTheCycleGoesOn) {
  CycleRun run({{"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"}});
  // This bound runs in real time, unlike the scripted waits, so the hanging consult adds about a
  // second to the test.
  run.consult_bound = 1s;
  const std::string list = companies({{1, "hang", "H"},
                                      {2, "reset", "R"},
                                      {3, "cut200", "C"},
                                      {4, "cut503", "D"},
                                      {5, "ok", "O"}});
  run.backend.reply_with([list](const BackendRequest& request) {
    if (request.method == "GET") return BackendReply::json(200, list);
    if (request.target == consult_target("hang")) return BackendReply::hang();
    if (request.target == consult_target("reset")) return BackendReply::reset();
    if (request.target == consult_target("cut200")) return BackendReply::cut_off("0123456789", 3);
    if (request.target == consult_target("cut503")) {
      BackendReply reply = BackendReply::cut_off("0123456789", 3);
      // Broken off like cut200 but with an error status, to show that the status alone decides
      // between "consultada" and "falha".
      reply.status = 503;
      return reply;
    }
    return BackendReply::json(201, "criado");
  });
  // The start delay and five gaps end; the interval is the seventh wait.
  run.start(6);
  ASSERT_TRUE(run.wait_for_entries(20));
  const Lines lines = run.transcript();
  // A consult that never answers ends at its bound, reported like one that was not sent.
  EXPECT_TRUE(lines[4].starts_with("Auto NFe: falha ao chamar Tolvara para filial hang: "))
      << lines[4];
  EXPECT_NE(lines[4].find("timed out"), std::string::npos) << lines[4];
  EXPECT_TRUE(lines[7].starts_with("Auto NFe: falha ao chamar Tolvara para filial reset: "))
      << lines[7];
  // A reset connection fails by itself, well before the bound, so its text must not speak of a
  // timeout.
  EXPECT_EQ(lines[7].find("timed out"), std::string::npos) << lines[7];
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.", "wait 15s",
                   "Auto NFe: iniciando ciclo com 5 filial(is).",
                   "Auto NFe: consultando filial hang (H) companyId 1"}));
  // An answer whose body broke off keeps its status, with an empty body.
  EXPECT_EQ(Lines(lines.begin() + 5, lines.end()),
            (Lines{"wait 1s", "Auto NFe: consultando filial reset (R) companyId 2", lines[7],
                   "wait 1s", "Auto NFe: consultando filial cut200 (C) companyId 3",
                   "Auto NFe: filial cut200 consultada. ", "wait 1s",
                   "Auto NFe: consultando filial cut503 (D) companyId 4",
                   "Auto NFe: falha filial cut503 HTTP 503. ", "wait 1s",
                   "Auto NFe: consultando filial ok (O) companyId 5",
                   "Auto NFe: filial ok consultada. criado", "wait 1s",
                   "Auto NFe: ciclo concluido; proximo em 60 min.", "wait 3600s"}));
}

// An overflowed wait would end at once and hammer the backend; a saturated one just waits.
TEST(AutoNfeCycle, HugeSettingsWaitInsteadOfOverflowing) {
  const std::string max = std::to_string(kMax);
  const std::string list = companies({{1, "b1", "A"}, {2, "b2", "B"}});
  auto serve = [list](const BackendRequest& request) {
    return request.method == "GET" ? BackendReply::json(200, list) : BackendReply::json(200, "");
  };
  // Three runs put the maximum into a different wait each: the interval, the gap and the error
  // retry. The waits that come before it are set to 1 s or kept out of the way, since they are
  // real here.
  CycleRun interval({{"FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", max},
                     {"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"},
                     {"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"}});
  CycleRun gap({{"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"},
                {"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", max}});
  CycleRun retry({{"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"},
                  {"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", max}});
  interval.backend.reply_with(serve);
  gap.backend.reply_with(serve);
  retry.backend.reply_with([](const auto&) { return BackendReply::json(500, "falhou"); });
  // Started together, so their real seconds pass in parallel. Real waits are not counted, so the
  // destructors do not look for a suspended wait.
  for (CycleRun* run : {&interval, &gap, &retry}) run->start(0, true);

  // Seven lines without any waits: the opening, the start of the cycle, two for each of the two
  // branches, and the closing line.
  ASSERT_TRUE(interval.wait_for_entries(7));
  ASSERT_TRUE(gap.wait_for_entries(4));
  ASSERT_TRUE(retry.wait_for_entries(2));
  // Time for a wrapped wait to show itself: a wait that ended at once would add lines and requests
  // within these two seconds, and the counts below would no longer match.
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(interval.transcript().back(), "Auto NFe: ciclo concluido; proximo em " + max + " min.");
  EXPECT_EQ(interval.transcript().size(), 7u);
  EXPECT_EQ(interval.backend.requests().size(), 3u);
  EXPECT_EQ(gap.transcript().back(), "Auto NFe: filial b1 consultada. ");
  // The list and the consult of b1; b2 is behind the huge gap.
  EXPECT_EQ(gap.backend.requests().size(), 2u);
  EXPECT_EQ(retry.transcript(),
            (Lines{"Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 1s.",
                   "Auto NFe: HTTP 500 ao listar empresas do motor: falhou. Nova tentativa em " +
                       max + "s."}));
  EXPECT_EQ(retry.backend.requests().size(), 1u);
}

}  // namespace
}  // namespace engine
