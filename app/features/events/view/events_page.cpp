#include "app/features/events/view/events_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/screen_page.h"
#include "app/features/events/view/audit_log_timeline.h"
#include "app/features/events/view/communication_overview.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/widgets/section_title.h"

using namespace Qt::StringLiterals;

EventsPage::EventsPage(EventsPageActions actions, QWidget* parent) : QWidget(parent) {
  setObjectName(u"eventsPage"_s);
  const ScreenPage page(this);
  m_scroll = page.scroll;
  QVBoxLayout* column = page.column;
  column->addWidget(
      new SectionHeader(u"Verificacoes do monitor"_s,
                        u"Ultimas verificacoes feitas pelo monitor no Trelmo e na Brivex."_s));
  m_toolbar = new AuditLogToolbar(std::move(actions.toolbar));
  column->addWidget(m_toolbar);
  m_overview = new CommunicationOverview;
  column->addWidget(m_overview);
  m_timeline = new CommunicationTimeline(actions.copy);
  column->addWidget(m_timeline);
  column->addSpacing(8);
  column->addWidget(new SectionHeader(
      u"Historico de alteracoes"_s,
      u"Historico com data, hora, filial, produto e antes/depois do que mudou."_s));
  m_audit = new AuditLogCard(actions.copy);
  column->addWidget(m_audit);
  column->addStretch(1);
  // Grown or shrunk by a list's reply, the page repaints what moved and what it uncovered, not
  // all it shows: a reply to the audit log below changes nothing in sight above it.
  m_scroll->widget()->setAttribute(Qt::WA_StaticContents);
}

void EventsPage::render(const EventsPageInput& input) {
  m_toolbar->render(input.branches, input.selectedBranchId, input.loading, input.checkingReturns,
                    input.clearing);
  m_overview->render(input.communications, input.loading, input.now);
  m_timeline->render(input.communications, input.communicationsVersion, input.loading);
  m_audit->render(input.auditEntries, input.auditVersion, input.loading);
  // A list grown by its reply: the page takes its new height at once. Laid out first at its old
  // height, it would squeeze every section into it, and repaint those in sight, before the
  // scroll area gave it the new one.
  QWidget& sheet = *m_scroll->widget();
  const int height = sheet.heightForWidth(sheet.width());
  if (height > sheet.height()) sheet.resize(sheet.width(), height);
}
