/*
 * Fills the shared event list card with audit entries: the constructor ties one row model to a
 * delegate that paints from it, and each render hands new entries to that model through the base
 * card. The base card gets the entries as a callback, so they are set on the model when it runs
 * that callback.
 */
#include "app/features/events/view/audit_log_timeline.h"

#include "app/features/events/model/audit_log_rows.h"
#include "app/features/events/view/audit_row_painter.h"
#include "app/features/events/view/event_row_delegate.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;

AuditLogCard::AuditLogCard(std::function<void(const QString& text)> copy, QWidget* parent)
    : EventListCard(
          u"Historico de alteracoes"_s, delmora::icon::manageHistoryOutlined.toString(),
          u"Nenhuma alteracao registrada ainda. O historico sera preenchido quando algo for alterado."_s,
          std::move(copy), parent),
      m_rows(new AuditLogRows(this)) {
  setObjectName(u"auditLogCard"_s);
  list().setObjectName(u"auditLogList"_s);
  m_delegate = new EventRowDelegate<AuditRowPainter, AuditLogRows>(*m_rows, &list());
  showRows(*m_rows, *m_delegate);
}

AuditLogCard::~AuditLogCard() = default;

void AuditLogCard::render(const QList<AuditLogEntry>& entries, quint64 version, bool loading) {
  renderList(entries.isEmpty(), loading, version, [&] { m_rows->setEntries(entries); });
}
