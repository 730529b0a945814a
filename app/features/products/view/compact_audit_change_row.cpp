/*
 * Turns one audit entry into two single-line texts side by side, all worked out in the
 * constructor; the row has no way to take another entry later. The label's width is fixed and the
 * change text stretches over the rest, so the changes of stacked rows start at the same x. The
 * getters read back what the two texts hold.
 */
#include "app/features/products/view/compact_audit_change_row.h"

#include <QHBoxLayout>

#include "app/features/products/model/audit_display.h"
#include "app/widgets/app_style.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/plain_tool_tip.h"
#include "gallery/src/theme/theme.h"

namespace {

constexpr int kLabelWidth = 190;
// The whole change is what the cut line hides: it comes up sooner than an ordinary tooltip.
constexpr std::chrono::milliseconds kSoonToolTip{350};

}  // namespace

CompactAuditChangeRow::CompactAuditChangeRow(const AuditLogEntry& entry, QWidget* parent)
    : QWidget(parent) {
  const CompactAuditChange change = compactAuditChange(entry);
  m_label = new ClampedText(
      [](const QWidget* w) {
        return TextLook{delmora::Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
      },
      1);
  m_label->setText(change.label);
  // With the 8 px spacing, the change text starts at x = 198 in each row, however long the label
  // is.
  m_label->setFixedWidth(kLabelWidth);
  m_change = new ClampedText(
      [](const QWidget* w) {
        return TextLook{delmora::Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
      },
      1);
  m_change->setText(change.text());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(m_label);
  row->addWidget(m_change, 1);
  setToolTip(plainToolTip(change.toolTip()));
  setToolTipWakeUp(*this, kSoonToolTip);
}

QString CompactAuditChangeRow::labelText() const {
  return m_label->text();
}

QString CompactAuditChangeRow::changeText() const {
  return m_change->text();
}
