/*
 * Puts two rule editors and a closing note into one card that starts open. The constructor creates
 * all of it once and hands each editor a reference to its text model, so both models must outlive
 * the card. It does not render the editors: their rows appear only after render is called on them,
 * which the accessors make possible.
 */
#include "app/features/settings/view/fiscal_rules_card.h"

#include <QVBoxLayout>

#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/features/settings/view/settings_card_widgets.h"
#include "app/widgets/expandable_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

FiscalRulesCard::FiscalRulesCard(TextModel& cfopRules, TextModel& cstCsosnMappings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"FiscalRulesCard"_s);
  setAccessibleName(u"CFOP do ICMS"_s);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ExpandableCard::Spec spec;
  spec.title = u"CFOP do ICMS"_s;
  spec.subtitle = u"Regras usadas quando uma nova tributacao de ICMS precisa ser criada."_s;
  spec.expanded = true;
  // The colour is a function of the widget, so it is read from that widget's theme and not fixed
  // here.
  spec.leading = new ThemedIcon(icon::receiptLongOutlined.toString(), 24, [](const QWidget* w) {
    return delmora::Theme::of(w).colors.primary;
  });
  m_card = new ExpandableCard(std::move(spec));
  outer->addWidget(m_card);
  QVBoxLayout& column = m_card->content();
  // Created without a parent; adding it to the card's content layout gives it one.
  m_cfopRules = new IcmsCfopRulesEditor(cfopRules);
  column.addWidget(m_cfopRules);
  column.addSpacing(16);
  m_mappings = new IcmsCstCsosnMappingsEditor(cstCsosnMappings);
  column.addWidget(m_mappings);
  column.addSpacing(8);
  column.addWidget(settingsNote(
      u"Quando a Brivex retorna uma venda, o monitor usa estas regras para criar tambem compra, entrada, saida, transferencias e devolucoes."_s));
}
