#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/monitor_api_config.h"
#include "app/helpers/result.h"
#include "app/helpers/state_part.h"
#include "app/records/branch_config.h"
#include "app/state/commands/send_summaries.h"

struct AppContext;
class BranchDirectory;
class BrivexActivity;
class ErpSession;
class SettingsForm;

// The long Brivex commands the settings screen runs on demand.
enum class LongCommandKind {
  ProductRegisterSend,
  DocumentsAndPricesSend,
  ReturnsCheck,
  FiscalDocumentsFullLoad,
  FiscalDocumentsPeriodResend,
};

// One run of a long command: its activity texts, the titles of its pause and failure, the
// routine's request (its body built from the saved branches; none: no body and no header) and
// how its reply reads. Not an aggregate: g++ 12 destroys a braced aggregate temporary twice
// when it is handed to a coroutine inside a wait, so a command is always built and named first.
struct LongCommand {
  using Body = std::function<Result<nlohmann::ordered_json>(const QList<BranchConfig>&)>;
  using Reading = std::function<Result<send_summaries::Outcome>(const HttpResponse&)>;

  LongCommand(LongCommandKind kind, Endpoint endpoint, Reading outcome);

  LongCommandKind kind;
  Endpoint endpoint;
  Reading outcome;
  Body body;
  QString activityTitle;
  QString activityMessage;
  QString pausedTitle;
  QString failedTitle;
};

// The five long commands and whether each runs. Every run has one shape: its checks, the busy
// state and the top-bar activity, the settings as edited saved first, the routine's request on
// the long lane and exactly one finish. A command that runs is not started again until it ends.
class LongCommands final : public StatePart {
  Q_OBJECT
 public:
  LongCommands(AppContext& context, const ErpSession& session, SettingsForm& form,
               BranchDirectory& branches, BrivexActivity& activity, QObject* parent = nullptr);

  bool running(LongCommandKind kind) const { return m_running[std::size_t(kind)]; }
  bool sending0200() const { return running(LongCommandKind::ProductRegisterSend); }
  bool sendingPricing() const { return running(LongCommandKind::DocumentsAndPricesSend); }
  bool checkingReturns() const { return running(LongCommandKind::ReturnsCheck); }
  bool sendingFiscalDocumentsFullLoad() const {
    return running(LongCommandKind::FiscalDocumentsFullLoad);
  }
  bool resendingFiscalDocumentsPeriod() const {
    return running(LongCommandKind::FiscalDocumentsPeriodResend);
  }
  // A top-bar activity, the product register send, the documents send or the returns check
  // runs; `changed` follows it too.
  bool brivexBusy() const;

  // The product register ("0200") of every monitored branch, now.
  QCoro::Task<> send0200Now();
  // The documents and prices, now; and the returns check, which runs with the documents off.
  QCoro::Task<> sendPricingNow();
  QCoro::Task<> checkProductReturnsNow();
  // Every fiscal document again after a confirmation, or those of a period picked in two dates.
  QCoro::Task<> sendFiscalDocumentsFullLoad();
  QCoro::Task<> resendFiscalDocumentsPeriod();

 private:
  enum class Checks { Documents, Returns };
  // The checks the Brivex sends make before anything is sent: each refusal is a warning
  // toast; otherwise the branches as edited now.
  std::optional<QList<BranchConfig>> brivexCommandSettings(Checks checks);
  // A send whose body is the settings document of the saved branches, with the sends' pause
  // and failure titles.
  LongCommand settingsSend(LongCommandKind kind, Endpoint endpoint,
                           LongCommand::Reading outcome) const;
  QCoro::Task<> sendFiscalDocuments(LongCommand command);
  QCoro::Task<> run(LongCommand command, QList<BranchConfig> settings);
  QCoro::Task<std::optional<send_summaries::Outcome>> outcomeOf(LongCommand command,
                                                                QList<BranchConfig> settings);
  void setRunning(LongCommandKind kind, bool running);
  void announceIfBusyMoved();

  AppContext& m_context;
  const ErpSession& m_session;
  SettingsForm& m_form;
  BranchDirectory& m_branches;
  BrivexActivity& m_activity;
  std::array<bool, 5> m_running{};
  bool m_announcedBusy = false;
};
