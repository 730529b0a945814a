/*
 * Assembles a title-only placeholder card and the card holding the two ICMS editors. The fiscal
 * card does no parsing or saving: it passes each text model straight to its editor and keeps only
 * pointers to the editors. Those are set once in the constructor, so the references its accessors
 * return hold while the card lives.
 */
#include "app/features/settings/view/settings_cards.h"

#include <QVBoxLayout>

#include "app/features/settings/view/icms_cfop_rules_editor.h"
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"
#include "app/widgets/section_title.h"
#include "app/widgets/shared_visuals.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

QWidget* makeSettingsCardPlaceholder(const QString& icon, const QString& title,
                                     const QString& subtitle, QWidget* parent) {
  auto* card = new QWidget(parent);
  // Placeholders share this object name; the accessible name, taken from the title, tells them
  // apart.
  card->setObjectName(u"SettingsCardPlaceholder"_s);
  card->setAccessibleName(title);
  SurfaceCard::fill(card).addWidget(new SectionTitle(icon, title, subtitle));
  return card;
}

FiscalRulesCard::FiscalRulesCard(TextModel& cfopRules, TextModel& cstCsosnMappings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"FiscalRulesCard"_s);
  setAccessibleName(u"CFOP do ICMS"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  // With no spacing of its own, the column shows just the gaps written below: 14, 16 and 8.
  column.setSpacing(0);
  column.addWidget(
      new SectionTitle(icon::receiptLongOutlined.toString(), u"CFOP do ICMS"_s,
                       u"Regras usadas quando uma nova tributacao de ICMS precisa ser criada."_s));
  column.addSpacing(14);
  // Created without a parent; adding it to the column places it under the card, which then owns
  // it.
  m_cfopRules = new IcmsCfopRulesEditor(cfopRules);
  column.addWidget(m_cfopRules);
  column.addSpacing(16);
  m_mappings = new IcmsCstCsosnMappingsEditor(cstCsosnMappings);
  column.addWidget(m_mappings);
  column.addSpacing(8);
  auto* note = new ThemedLabel(
      u"Quando a Brivex retorna uma venda, o monitor usa estas regras para criar tambem compra, entrada, saida, transferencias e devolucoes."_s,
      [](const QWidget* w) {
        return TextLook{delmora::Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
      });
  note->setWordWrap(true);
  column.addWidget(note);
}
