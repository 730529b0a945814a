/*
 * Builds the products list's wrapping row of filter controls and draws the filters in force into
 * it. Data runs in a circle: a control reports a choice through the actions given to the
 * constructor, and the owner answers by calling `render` with the filters that now hold. The
 * search text is the exception, as the field edits the shared text model directly and only its
 * clearing goes through an action. The same choice lists serve to build the drop-downs and, on
 * each render, to check the stored values.
 */
#include "app/features/products/view/product_filter_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/common/view/product_filter_dropdown.h"
#include "app/helpers/text_model.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"

using namespace Qt::StringLiterals;

namespace {

// The controls have fixed widths, so the row adapts to its own width by wrapping them, not by
// stretching them.
constexpr int kSearchWidth = 320;
constexpr int kSwitchWidth = 220;
constexpr int kFilterDropdownWidth = 200;

// Shows each choice by its label but keys and reports it by its value, so the owner deals in
// stored values only. The drop-down is made without a parent: the caller has to put it in a
// layout.
ProductChoiceDropdown* choiceDropdown(QString label, const QList<FilterChoice>& choices,
                                      std::function<void(const QString&)> onChanged) {
  ProductChoiceDropdown::Spec spec;
  spec.label = std::move(label);
  spec.items = choices;
  spec.itemLabel = [](const FilterChoice& c) { return c.label; };
  spec.itemKey = [](const FilterChoice& c) { return c.value; };
  spec.onChanged = [onChanged = std::move(onChanged)](const FilterChoice& c) {
    onChanged(c.value);
  };
  auto* dropdown = new ProductChoiceDropdown(std::move(spec));
  dropdown->setFixedWidth(kFilterDropdownWidth);
  return dropdown;
}

// The stored value when the drop-down offers it, else its "all".
void showChoice(ProductChoiceDropdown& dropdown, const QList<FilterChoice>& choices,
                const QString& value) {
  // A value that matches no choice changes only what is shown; the filters passed to `render` are
  // const and keep it.
  for (const FilterChoice& choice : choices)
    if (choice.value == value) return dropdown.setValue(value);
  dropdown.setValue(kAllProductsChoice.toString());
}

// The toggle is also the context of its own connection, so the callback goes when the toggle does.
delmora::DSwitchToggle* filterSwitch(QString title, std::function<void(bool)> onChanged) {
  auto* toggle = new delmora::DSwitchToggle(std::move(title));
  toggle->setFixedWidth(kSwitchWidth);
  QObject::connect(toggle, &delmora::DSwitchToggle::changed, toggle, std::move(onChanged));
  return toggle;
}

// Holds a control without a label row at the bottom of a row as high as a labelled field, so
// its own field lines up with the drop-downs' fields beside it.
class FieldRowCell final : public QWidget {
 public:
  // `content` is taken into the cell's layout, while `labelled` is only measured and stays where
  // it is, so it has to live as long as the cell. The stretch above the content takes the spare
  // height and pushes it down.
  FieldRowCell(QWidget* content, const QWidget* labelled)
      : m_content(content), m_labelled(labelled) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(content);
  }
  QSize sizeHint() const override {
    // Capped by the maximum size because a fixed width does not change the content's own hint: a
    // switch hinting 260 but fixed at 220 counts as 220. With a content height of 40 beside a
    // labelled field of 62, the cell asks for 62 and the stretch gets 22.
    const QSize own = m_content->sizeHint().boundedTo(m_content->maximumSize());
    return {own.width(), std::max(own.height(), m_labelled->sizeHint().height())};
  }
  // As high as its hint whatever the width: the content is fixed-width.
  bool hasHeightForWidth() const override { return false; }

 private:
  QWidget* m_content;
  const QWidget* m_labelled;
};

}  // namespace

// Every action has to be set: the controls call them unchecked, and calling an empty
// `std::function` throws.
ProductFilterRow::ProductFilterRow(ProductFilterRowActions actions, TextModel& search,
                                   QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  auto* wrap = new WrapLayout(12, 10, this);
  wrap->setContentsMargins(0, 0, 0, 0);

  // Made before the search and the switches, though placed after them, because their cells measure
  // their height by this drop-down.
  m_lc224 = choiceDropdown(u"LC 224"_s, lc224FilterChoices(),
                           [this](const QString& v) { m_actions.setLc224(v); });
  m_taxChanged = choiceDropdown(u"Alteracao fiscal"_s, taxChangedFilterChoices(),
                                [this](const QString& v) { m_actions.setTaxChanged(v); });
  m_period = choiceDropdown(u"Periodo"_s, activityPeriodFilterChoices(),
                            [this](const QString& v) { m_actions.setActivityPeriod(v); });

  // The field and its clear button stay side by side when the row wraps.
  auto* searchBox = new QWidget;
  auto* searchRow = new QHBoxLayout(searchBox);
  searchRow->setContentsMargins(0, 0, 0, 0);
  searchRow->setSpacing(6);
  // The model follows the text's edits: the field needs no callback of its own.
  m_search = makeSearchInput(search, u"EAN, NCM ou codigo de barras"_s, {});
  m_search->setFixedWidth(kSearchWidth);
  m_clear = new delmora::DActionButton(delmora::icon::closeRounded, u"Limpar busca"_s);
  // Clearing is left to the owner; the button follows at the next `render`, which hides it once
  // the text is blank.
  m_clear->setAction([this] { m_actions.clearSearch(); });
  searchRow->addWidget(m_search);
  searchRow->addWidget(m_clear, 0, Qt::AlignVCenter);
  wrap->addWidget(new FieldRowCell(searchBox, m_lc224));

  m_inactive =
      filterSwitch(u"Mostrar inativos"_s, [this](bool on) { m_actions.setIncludeInactive(on); });
  m_hideDoNotSend =
      filterSwitch(u"Ocultar Nao Enviar"_s, [this](bool on) { m_actions.setHideDoNotSend(on); });
  wrap->addWidget(new FieldRowCell(m_inactive, m_lc224));
  wrap->addWidget(new FieldRowCell(m_hideDoNotSend, m_lc224));
  for (QWidget* dropdown : {m_lc224, m_taxChanged, m_period}) wrap->addWidget(dropdown);

  // The order is fixed: `render` fills `m_levels` by index, 0 for the group to 3 for the section,
  // and `mercadological(level)` counts the same way.
  const std::pair<QString, QStringView> levels[] = {{u"Grupo"_s, kGroupLevel},
                                                    {u"Subgrupo"_s, kSubgroupLevel},
                                                    {u"Departamento"_s, kDepartmentLevel},
                                                    {u"Secao"_s, kSectionLevel}};
  for (const auto& [label, level] : levels) {
    // Starts with no selection and no options; `render` supplies both. The callback keeps its own
    // QString of the level, so it does not depend on this loop's array.
    auto* dropdown = new ProductFilterDropdown(label, std::nullopt, {},
                                               [this, level = level.toString()](const QString& id) {
                                                 m_actions.setMercadological(level, id);
                                               });
    dropdown->setFixedWidth(kFilterDropdownWidth);
    wrap->addWidget(dropdown);
    m_levels.append(dropdown);
  }
  // Drawn for no filter until the screen first opens the row.
  render({});
}

void ProductFilterRow::render(const ProductFilterRowInput& input) {
  const ProductListFilters& filters = input.filters;
  // Text of spaces only counts as no search, so "   " leaves the button hidden.
  m_clear->setVisible(!filters.searchText.trimmed().isEmpty());
  m_inactive->setValue(filters.includeInactive);
  // The subtitles tell what happens to the products, not whether the switch is on. The two
  // switches run opposite ways: off here means hidden, while off for the next one means shown.
  m_inactive->setSubtitle(filters.includeInactive ? u"Incluidos"_s : u"Ocultos"_s);
  m_hideDoNotSend->setValue(filters.hideDoNotSend);
  m_hideDoNotSend->setSubtitle(filters.hideDoNotSend ? u"Ocultando"_s : u"Mostrando"_s);
  showChoice(*m_lc224, lc224FilterChoices(), filters.lc224Filter);
  showChoice(*m_taxChanged, taxChangedFilterChoices(), filters.taxChangedFilter);
  showChoice(*m_period, activityPeriodFilterChoices(), filters.activityPeriodFilter);
  const ProductFilterOptionsData& options = input.options;
  // Indexes follow the order in which the constructor appended the levels; a change to one needs
  // the same change to the other.
  m_levels[0]->setSelection(filters.groupId, options.groups);
  m_levels[1]->setSelection(filters.subgroupId, options.subgroups);
  m_levels[2]->setSelection(filters.departmentId, options.departments);
  m_levels[3]->setSelection(filters.sectionId, options.sections);
}
