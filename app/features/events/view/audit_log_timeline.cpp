#include "app/features/events/view/audit_log_timeline.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/common/brivex_return_detail.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/date_text.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/audit_value_pill.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

TextLook timelineBold(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodyMedium.font(700), paletteAt(w).textPrimary};
}

TextLook plain(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
}

TextLook muted(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
}

}  // namespace

AuditLogTimelineRow::AuditLogTimelineRow(const AuditLogEntry& entry, QWidget* parent)
    : TintedBox(eventsRowLook, parent), m_entry(entry) {
  setObjectName(u"auditLogTimelineRow"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);

  auto* heading = new QHBoxLayout;
  heading->setSpacing(10);
  heading->addWidget(new ThemedIcon(delmora::icon::historyOutlined.toString(), 22,
                                    [](const QWidget* w) { return toneColor(Tone::Brand, w); }),
                     0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  m_title = wrappedLabel(auditActionLabel(m_entry), timelineBold, u"auditTitle"_s);
  m_time = wrappedLabel(formatDateTimeShort(m_entry.occurredAt), muted, u"auditTime"_s);
  titles->addWidget(m_title);
  titles->addWidget(m_time);
  heading->addLayout(titles, 1);
  column->addLayout(heading);

  const QString branch = m_entry.branchName.isEmpty() ? m_entry.branchId : m_entry.branchName;
  m_branch = wrappedLabel(branch + u" - CNPJ "_s + formatCnpj(m_entry.branchCnpj), timelineBold,
                          u"auditBranch"_s);
  column->addWidget(m_branch);
  m_product = new ClampedText(plain, 2);
  m_product->setObjectName(u"auditProduct"_s);
  m_product->setText(m_entry.productCode + u" - "_s + m_entry.productDescription);
  column->addWidget(m_product);
  m_codes =
      wrappedLabel(u"EAN %1 - NCM %2 - Barras %3"_s.arg(m_entry.ean, m_entry.ncm, m_entry.barcode),
                   muted, u"auditCodes"_s);
  column->addWidget(m_codes);

  m_before = new AuditValuePill(u"Antes"_s, m_entry.oldValue);
  m_after = new AuditValuePill(u"Depois"_s, m_entry.newValue);
  column->addWidget(auditValuePair(m_before, m_after, {0, 2, 0, 2}));

  if (!m_entry.details.isEmpty()) {
    m_details =
        wrappedLabel(friendlyBrivexReturnDetails(m_entry.details), plain, u"auditDetails"_s);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_details);
  }
}

QString AuditLogTimelineRow::titleText() const {
  return m_title->text();
}

QString AuditLogTimelineRow::timeText() const {
  return m_time->text();
}

QString AuditLogTimelineRow::branchText() const {
  return m_branch->text();
}

QString AuditLogTimelineRow::productText() const {
  return m_product->text();
}

QString AuditLogTimelineRow::codesText() const {
  return m_codes->text();
}

QStringList AuditLogTimelineRow::pillTexts() const {
  return {m_before->text(), m_after->text()};
}

std::optional<QString> AuditLogTimelineRow::detailsText() const {
  if (!m_details) return std::nullopt;
  return m_details->text();
}

AuditLogCard::AuditLogCard(QWidget* parent)
    : EventListCard(
          delmora::icon::manageHistoryOutlined.toString(),
          u"Nenhuma alteracao registrada ainda. O historico sera preenchido quando algo for alterado."_s,
          parent) {
  setObjectName(u"auditLogCard"_s);
}

void AuditLogCard::render(const QList<AuditLogEntry>& entries, quint64 version, bool loading) {
  renderList(entries.isEmpty(), loading, version, [&](QVBoxLayout& rows, QWidget* list) {
    for (const AuditLogEntry& entry : entries) rows.addWidget(new AuditLogTimelineRow(entry, list));
  });
}

QList<AuditLogTimelineRow*> AuditLogCard::rows() const {
  return list()->findChildren<AuditLogTimelineRow*>(Qt::FindDirectChildrenOnly);
}
