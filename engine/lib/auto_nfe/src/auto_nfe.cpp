/*
 * Runs an endless cycle that asks the backend to consult its branches one after another. After a
 * start delay it repeats attempts, each of which needs the internal key and then a company list
 * before the first consult. An attempt that returns has ended in one wait, whose length depends on
 * how it went: no key or no list, an empty list, or a finished round. Lines and waits go through
 * the hooks, and a detached task owns the whole cycle.
 */
#include "engine/auto_nfe.hpp"

#include <boost/asio/co_spawn.hpp>
#include <exception>
#include <string>

#include "engine/auto_nfe_settings.hpp"
#include "engine/branch_consult.hpp"
#include "engine/company_records.hpp"
#include "fiscal_core/text.hpp"

namespace engine {
namespace {

namespace asio = boost::asio;
using std::to_string;

constexpr std::string_view kPrefix = "Auto NFe: ";

// The second argument is the unit's length in seconds: minutes(60) passes 60 and 60, which makes
// an hour.
std::chrono::steady_clock::duration seconds(std::uint64_t count) {
  return saturating_wait_length(count, 1);
}
std::chrono::steady_clock::duration minutes(std::uint64_t count) {
  return saturating_wait_length(count, 60);
}

std::string fetch_failure_text(const BackendFetchError& failure) {
  // There is no default label, so that a compiler can warn when a new Kind lacks its text; the
  // return after the switch covers a value outside the enumerators.
  switch (failure.kind) {
    case BackendFetchError::Kind::Send:
      return "API Tolvara indisponivel: " + failure.message;
    case BackendFetchError::Kind::Body:
      return "Resposta da API Tolvara indisponivel: " + failure.message;
    case BackendFetchError::Kind::Status:
      return "HTTP " + to_string(failure.status) +
             " ao listar empresas do motor: " + fiscal::first_chars(failure.body, 500);
    case BackendFetchError::Kind::Json:
      return "JSON invalido de engine-companies: " + failure.message;
  }
  return failure.message;
}

// Its coroutines use the members after each suspension, so the object must outlive them and stay
// where it is.
class Cycle {
 public:
  Cycle(AppState state, AutoNfeHooks hooks)
      : state_(std::move(state)),
        hooks_(std::move(hooks)),
        settings_(AutoNfeSettings::read(*state_.environment)) {}

  asio::awaitable<void> run() {
    say("ativo. Intervalo " + to_string(settings_.interval_minutes) +
        " min; primeira tentativa em " + to_string(settings_.start_delay_seconds) + "s.");
    co_await hooks_.wait(seconds(settings_.start_delay_seconds));
    // An attempt handles its expected failures itself and returns; an exception leaves this loop
    // and ends the cycle.
    for (;;) co_await attempt();
  }

 private:
  void say(std::string_view text) {
    std::string line(kPrefix);
    line += text;
    hooks_.write_line(line);
  }

  asio::awaitable<void> attempt() {
    // Read anew in each attempt, so a key that appears in the environment later is picked up
    // without a restart. A key of blanks counts as empty.
    const std::string key(
        fiscal::trim_white_space(state_.environment->get("FISCAL_INTERNAL_API_KEY").value_or("")));
    if (key.empty()) {
      say("FISCAL_INTERNAL_API_KEY vazia; nova tentativa em " +
          to_string(settings_.error_retry_seconds) + "s.");
      co_await hooks_.wait(seconds(settings_.error_retry_seconds));
      co_return;
    }

    auto companies = co_await fetch_auto_monitor_companies(state_, key);
    if (!companies) {
      say(fetch_failure_text(companies.error()) + ". Nova tentativa em " +
          to_string(settings_.error_retry_seconds) + "s.");
      co_await hooks_.wait(seconds(settings_.error_retry_seconds));
      co_return;
    }
    if (companies->empty()) {
      say("nenhuma filial com A1 pronta; nova tentativa em " +
          to_string(settings_.empty_retry_seconds) + "s.");
      co_await hooks_.wait(seconds(settings_.empty_retry_seconds));
      co_return;
    }

    say("iniciando ciclo com " + to_string(companies->size()) + " filial(is).");
    const auto gap = seconds(auto_nfe_company_gap_seconds(*state_.environment));
    for (const AutoMonitorCompany& company : *companies) {
      const std::string branch_id(fiscal::trim_white_space(company.branch_id));
      // Skipped without a gap, yet counted in the line above: three companies, one with a blank
      // id, are announced as 3 and give two consults.
      if (branch_id.empty()) continue;
      co_await consult(company, branch_id);
      // The gap follows the last branch too: three consults with a gap of 2 s spend 6 s in gaps.
      co_await hooks_.wait(gap);
    }
    say("ciclo concluido; proximo em " + to_string(settings_.interval_minutes) + " min.");
    // Counted from the end of the round, not its start: a round of 10 minutes with an interval of
    // 60 begins again after about 70.
    co_await hooks_.wait(minutes(settings_.interval_minutes));
  }

  asio::awaitable<void> consult(const AutoMonitorCompany& company, const std::string& branch_id) {
    say("consultando filial " + branch_id + " (" + company.branch_name + ") companyId " +
        to_string(company.company_id));
    // A consult that fails or is refused only writes a line, so one branch does not keep the
    // following ones from their turn.
    auto answer = co_await post_branch_consult(state_, branch_id, hooks_.consult_bound);
    if (!answer) {
      say("falha ao chamar Tolvara para filial " + branch_id + ": " + answer.error());
    } else if (answer->status >= 200 && answer->status <= 299) {
      say("filial " + branch_id + " consultada. " + fiscal::first_chars(answer->body, 300));
    } else {
      say("falha filial " + branch_id + " HTTP " + to_string(answer->status) + ". " +
          fiscal::first_chars(answer->body, 500));
    }
  }

  // Must stay declared before settings_: members are initialised in declaration order, and
  // settings_ reads this state's environment.
  AppState state_;
  AutoNfeHooks hooks_;
  const AutoNfeSettings settings_;
};

}  // namespace

asio::awaitable<void> auto_nfe_loop(AppState state, AutoNfeHooks hooks) {
  // Lives in this coroutine's frame, which lasts as long as the run it awaits.
  Cycle cycle(std::move(state), std::move(hooks));
  co_await cycle.run();
}

void start_auto_nfe(AppState state, asio::any_io_executor executor, AutoNfeHooks hooks) {
  if (auto_nfe_disabled(*state.environment)) {
    hooks.write_line("Auto NFe: desabilitado por FISCAL_DOCUMENTS_AUTO_DISABLED.");
    return;
  }
  // The loop never returns; should it ever throw, the line says why the cycle stopped.
  auto write_line = hooks.write_line;
  // The hooks are moved into the loop here, so the completion handler needs the copy of write_line
  // taken above.
  asio::co_spawn(std::move(executor), auto_nfe_loop(std::move(state), std::move(hooks)),
                 [write_line](std::exception_ptr failure) {
                   if (!failure) return;
                   try {
                     // An exception_ptr shows its content only when rethrown; the last catch takes
                     // whatever does not derive from std::exception.
                     std::rethrow_exception(failure);
                   } catch (const std::exception& e) {
                     write_line(std::string(kPrefix) + "tarefa interrompida: " + e.what());
                   } catch (...) {
                     write_line(std::string(kPrefix) + "tarefa interrompida.");
                   }
                 });
}

}  // namespace engine
