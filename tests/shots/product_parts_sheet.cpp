/*
 * Builds one card that stacks three groups of small products-list widgets for a picture: section
 * toggles, tax labels and filter dropdowns. Each group sits in its own holder widget with a
 * wrapping or grid layout, and the holders go into the card's column under a title. The callbacks
 * handed over are empty, so the parts draw but change nothing. The card is returned without a
 * parent, so the caller has to place it.
 */
#include "tests/shots/product_parts_sheet.h"

#include <QVBoxLayout>

#include "app/features/common/view/product_filter_dropdown.h"
#include "app/features/products/view/collapsible_section_toggle.h"
#include "app/features/products/view/product_tax_label.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

QWidget* productListPartsCard() {
  // The colours come from a function of the widget rather than a fixed value, because the card has
  // no parent yet and so no window whose palette could be read here.
  auto* card = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.card, p.border, 12};
  });
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(12);
  column->addWidget(new SectionTitle(icon::inventory2Outlined.toString(), u"Lista de produtos"_s,
                                     u"Situacao atual dos produtos ativos enviados para a "
                                     u"Brivex."_s));

  // Created without a parent: adding it to `column` below hands it to the card, which then deletes
  // it.
  auto* toggles = new QWidget;
  auto* toggleRow = new WrapLayout(10, 8, toggles);
  toggleRow->addWidget(
      new CollapsibleSectionToggle(false, icon::tuneRounded.toString(), u"Filtros"_s, [] {}));
  toggleRow->addWidget(
      new CollapsibleSectionToggle(true, icon::tuneRounded.toString(), u"Filtros"_s, [] {}));
  toggleRow->addWidget(new CollapsibleSectionToggle(false, icon::insightsOutlined.toString(),
                                                    u"Indicadores"_s, [] {}));
  column->addWidget(toggles);

  auto* labels = new QWidget;
  auto* labelRow = new WrapLayout(8, 8, labels);
  // Six different statuses and one row with neither value nor status. The last text is much longer
  // than the others, to show how a label copes with it.
  const struct {
    QString label, value, status;
  } taxes[] = {
      {u"ICMS"_s, u"00 - Tributada integralmente"_s, u"corrected"_s},
      {u"PIS/COFINS"_s, u"01 - Aliquota basica"_s, u"checked"_s},
      {u"IBS/CBS"_s, u"000 - Tributacao integral"_s, u"received"_s},
      {u"ICMS"_s, u"60 - Cobrado anteriormente por substituicao tributaria"_s, u"attention"_s},
      {u"PIS/COFINS"_s, QString(), QString()},
      {u"IBS/CBS"_s, u"410 - Imunidade"_s, u"pending"_s},
      {u"ICMS"_s,
       u"10 - Tributada e com cobranca do ICMS por substituicao tributaria em operacoes "
       u"internas e interestaduais de revenda no atacado"_s,
       u"no_return"_s},
  };
  for (const auto& tax : taxes)
    labelRow->addWidget(new ProductTaxLabel(tax.label, tax.value, tax.status,
                                            icon::receiptLongOutlined.toString()));
  column->addWidget(labels);

  auto* filters = new QWidget;
  auto* filterGrid = new ColumnsGrid({{1100, 4}, {680, 2}}, 16, 12, filters);
  const QList<ProductFilterOption> groups{
      {u"1"_s, u"Bebidas"_s}, {u"2"_s, u"Mercearia"_s}, {u"3"_s, u"Limpeza"_s}};
  filterGrid->addWidget(new ProductFilterDropdown(u"Grupo"_s, u"2"_s, groups, {}));
  // The groups carry the ids 1 to 3, so 99 is a selection that no option matches.
  filterGrid->addWidget(new ProductFilterDropdown(u"Subgrupo"_s, u"99"_s, groups, {}));
  filterGrid->addWidget(new ProductFilterDropdown(u"Departamento"_s, std::nullopt, groups, {}));
  // Neither a selection nor options, unlike the dropdown before it, which has three options to
  // offer.
  filterGrid->addWidget(new ProductFilterDropdown(u"Secao"_s, std::nullopt, {}, {}));
  column->addWidget(filters);
  return card;
}
