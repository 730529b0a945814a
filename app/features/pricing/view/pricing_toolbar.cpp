/*
 * Builds the filter row once and from then on only pushes values into it. The constructor lays out
 * the two filters and a column with the counter and the approval button; `render` overwrites their
 * selection, text, loading state and action from its input. What the operator does leaves through
 * the callbacks in `m_actions`, and the toolbar keeps no copy of the state it shows.
 */
#include "app/features/pricing/view/pricing_toolbar.h"

#include <QBoxLayout>

#include "app/features/common/view/product_filter_dropdown.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kPricingFilterWidth = 240;

}  // namespace

PricingToolbar::PricingToolbar(PricingToolbarActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"pricingToolbar"_s);
  auto* wrap = new WrapLayout(8, 8, this);
  wrap->setContentsMargins(0, 0, 0, 0);
  // Makes one handler for each filter. The level is captured by value, since the handler outlives
  // this constructor, and with no `filterChanged` given a selection does nothing.
  const auto changed = [this](PricingFilterLevel level) {
    return [this, level](const QString& value) {
      if (m_actions.filterChanged) m_actions.filterChanged(level, value);
    };
  };
  m_group =
      new ProductFilterDropdown(u"Grupo"_s, std::nullopt, {}, changed(PricingFilterLevel::Group));
  m_subgroup = new ProductFilterDropdown(u"Subgrupo"_s, std::nullopt, {},
                                         changed(PricingFilterLevel::Subgroup));
  for (ProductFilterDropdown* filter : {m_group, m_subgroup}) {
    filter->setFixedWidth(kPricingFilterWidth);
    wrap->addWidget(filter);
  }

  // The counter and the button stand on the filters' field line: under an empty label row of
  // the filters' own, centred on a line as high as their fields.
  auto* actionsColumn = new QWidget;
  auto* column = new QVBoxLayout(actionsColumn);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new ThemeFieldLabel(u" "_s));
  m_actionsLine = new QWidget;
  column->addWidget(m_actionsLine);
  auto* row = new QHBoxLayout(m_actionsLine);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* counter = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.surfaceRaised, p.border, 10};
  });
  counter->setFixedHeight(38);
  auto* counterRow = new QHBoxLayout(counter);
  counterRow->setContentsMargins(14, 0, 14, 0);
  m_selected = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelLarge.font(700), paletteAt(w).textPrimary};
  });
  m_selected->setObjectName(u"pricingSelectedCount"_s);
  counterRow->addWidget(m_selected);
  row->addWidget(counter, 0, Qt::AlignVCenter);
  m_approve = new delmora::DButton(u"Aprovar selecionados"_s, delmora::DButtonVariant::Filled);
  m_approve->setIconName(delmora::icon::doneAll);
  row->addWidget(m_approve, 0, Qt::AlignVCenter);
  wrap->addWidget(actionsColumn);
}

void PricingToolbar::render(const PricingToolbarInput& input) {
  // The height is asked for at each render, so the line follows the field if its size hint changes
  // after construction.
  m_actionsLine->setMinimumHeight(m_group->dropdown()->sizeHint().height());
  m_group->setSelection(input.groupId, input.options.groups);
  m_subgroup->setSelection(input.subgroupId, input.options.subgroups);
  m_selected->setText(QString::number(input.selectedCount) + u" selecionado(s)"_s);
  m_approve->setLabel(input.approvingSelected ? u"Aprovando"_s : u"Aprovar selecionados"_s);
  m_approve->setLoading(input.approvingSelected);
  // The button has an action only while approval is possible and a callback was given. Otherwise
  // the action set by an earlier render must be cleared, or it would stay on the button.
  if (input.canApproveSelected && m_actions.approveSelected)
    m_approve->setAction(m_actions.approveSelected);
  else
    m_approve->clearAction();
}

// Reads the label itself, so the text is empty until the first `render`.
QString PricingToolbar::selectedText() const {
  return m_selected->text();
}
