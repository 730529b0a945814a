/*
 * Lays out and refreshes one table row bound to a single rule. The text fields are built on the
 * rule's own text models, while the two dropdowns and the two buttons go through the callbacks in
 * Actions. render copies the rule's operation and profile, the row number and the enabled state
 * into the widgets, then calls place. The row has no layout, so place sets the geometry by hand,
 * and it runs again on each resize.
 */
#include "app/features/settings/view/icms_cfop_rule_row_view.h"

#include <QHBoxLayout>

#include "app/features/settings/model/icms_cfop_rule_row.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/state/settings/icms_rules.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// kLine is the height of the one-line row, kField that of each line in the three-line form.
constexpr int kWideFrom = 880, kPad = 8, kGap = 6, kLine = 36, kField = 30;

template <std::size_t N>
QList<delmora::DDropdownItem> itemsOf(const std::array<IcmsLabelled, N>& entries) {
  QList<delmora::DDropdownItem> items;
  for (const IcmsLabelled& entry : entries)
    items.append({QString::fromUtf16(entry.key), QString::fromUtf16(entry.label), {}});
  return items;
}

// A key that is not in the table is returned as it is.
QString profileLabel(const QString& key) {
  for (const IcmsLabelled& entry : kIcmsCstProfiles)
    if (key == QStringView(entry.key)) return QString::fromUtf16(entry.label);
  return key;
}

}  // namespace

// Holds a reference to the rule and not a copy, so the row is usable only while the rule exists.
IcmsCfopRuleRowView::IcmsCfopRuleRowView(EditableIcmsCfopRule& rule, Actions actions,
                                         QWidget* parent)
    : QWidget(parent), m_rule(rule), m_actions(std::move(actions)) {
  setObjectName(u"IcmsCfopRuleRow"_s);
  m_position = makeRowPosition(this);
  m_operation = makeCompactDropdown(u"Operacao"_s, itemsOf(kIcmsOperations), this);
  m_estadual = new CompactTextField(rule.cfopEstadual(), {u"CFOP UF"_s, u"5102"_s, 4, true}, this);
  m_interestadual =
      new CompactTextField(rule.cfopInterestadual(), {u"CFOP fora"_s, u"6102"_s, 4, true}, this);
  m_profile = makeCompactDropdown(u"CST"_s, itemsOf(kIcmsCstProfiles), this);
  m_csts =
      new CompactTextField(rule.csts(), {u"Lista de CSTs"_s, u"000, 020, 040"_s, 160, false}, this);
  m_summary = new CstProfileSummary(this);
  m_buttons = new QWidget(this);
  auto* buttons = new QHBoxLayout(m_buttons);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  m_duplicate = new CompactIconButton(icon::contentCopyOutlined, u"Duplicar regra"_s, m_buttons);
  m_remove = new CompactIconButton(icon::deleteOutline, u"Remover regra"_s, m_buttons);
  buttons->addStretch(1);
  buttons->addWidget(m_duplicate);
  buttons->addWidget(m_remove);
  // An empty value is dropped here, so the dropdown cannot blank the rule's operation.
  connect(m_operation, &delmora::DDropdown::changed, this, [this](const QString& value) {
    if (!value.isEmpty()) m_actions.setOperation(value);
  });
  connect(m_profile, &delmora::DDropdown::changed, this, [this](const QString& value) {
    if (!value.isEmpty()) m_actions.setProfile(value);
  });
}

bool IcmsCfopRuleRowView::wideAt(int width) {
  return width >= kWideFrom;
}

void IcmsCfopRuleRowView::render(int position, bool enabled) {
  m_position->setText(QString::number(position));
  m_operation->setValue(validIcmsOperation(m_rule.operation()));
  // Checked once and then used for the dropdown, the custom test and the label, so the three
  // agree.
  const QString profile = validIcmsCstProfile(m_rule.cstProfile());
  m_profile->setValue(profile);
  m_operation->setFieldEnabled(enabled);
  m_profile->setFieldEnabled(enabled);
  for (CompactTextField* field : {m_estadual, m_interestadual, m_csts})
    field->setFieldEnabled(enabled);
  // The field and the summary exclude each other. place picks between them by their hidden state,
  // so both must be set before it is called below.
  const bool custom = profile == kCustomIcmsCstProfile;
  m_csts->setVisible(custom);
  m_summary->setVisible(!custom);
  if (!custom) m_summary->setSummary(profileLabel(profile), m_rule.effectiveCsts());
  m_duplicate->setEnabledAction(enabled, m_actions.duplicate);
  m_remove->setEnabledAction(enabled, m_actions.remove);
  place();
}

// The narrow form takes 2 * 8 + 3 * 30 + 2 * 6 = 118 pixels, the wide one 36.
int IcmsCfopRuleRowView::heightForWidth(int width) const {
  return wideAt(width) ? kLine : kPad * 2 + kField * 3 + kGap * 2;
}

// Only the height follows the current width: a row 600 wide hints 880 by 118.
QSize IcmsCfopRuleRowView::sizeHint() const {
  return {kWideFrom, heightForWidth(width() > 0 ? width() : kWideFrom)};
}

void IcmsCfopRuleRowView::resizeEvent(QResizeEvent*) {
  place();
}

void IcmsCfopRuleRowView::place() {
  // isHidden gives the row's own choice even while a parent is not on screen, where isVisible
  // would be false for both widgets.
  QWidget* list = m_csts->isHidden() ? static_cast<QWidget*>(m_summary) : m_csts;
  const int inner = width() - 2 * kPad;
  if (wideAt(width())) {
    // These widths repeat the header columns set in the rules editor, and kPad repeats the
    // header's side margin. Change them together, or the headings drift away from the cells.
    placeLine({{m_position, 36},
               {m_operation, 126},
               {m_estadual, 78},
               {m_interestadual, 86},
               {m_profile, 130},
               {list, 0},
               {m_buttons, 64}},
              QRect(kPad, 0, inner, kLine), kGap);
    return;
  }
  // The three lines start at 8, 44 and 80; the last ends at 110, which leaves the bottom padding
  // of 8.
  placeLine({{m_position, 0}, {m_buttons, 64}}, QRect(kPad, kPad, inner, kField), kGap);
  placeLine({{m_operation, 0}, {m_estadual, 76}, {m_interestadual, 82}},
            QRect(kPad, kPad + kField + kGap, inner, kField), kGap);
  placeLine({{m_profile, 130}, {list, 0}}, QRect(kPad, kPad + 2 * (kField + kGap), inner, kField),
            kGap);
}
