#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/settings_form.h"

// Sending the product register ("0200") of every monitored branch to Brivex now, instead of at
// the backend's next scheduled time.

using namespace Qt::StringLiterals;

QCoro::Task<> LongCommands::send0200Now() {
  if (!alive()) co_return;
  if (!m_session.trelmoValidated()) {
    m_context.ui.toast(ToastKind::Warning, u"Conferir o Trelmo antes de enviar produtos."_s);
    co_return;
  }
  LongCommand command = settingsSend(LongCommandKind::ProductRegisterSend,
                                     monitor_api::kSend0200Now, &send_summaries::send0200Outcome);
  command.activityTitle = u"Enviando produtos"_s;
  command.activityMessage = u"Preparando dados e enviando para a Brivex."_s;
  co_await run(std::move(command), m_form.branchesAsEdited(m_branches.branches()));
}
