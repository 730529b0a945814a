/*
 * Puts the company dropdown, the product count and the tax dashboard in one box that switches
 * between a row and a column by its width. The owner passes all data in through render, and a
 * choice in the dropdown goes out through the selectBranch callback. The box keeps the last
 * branches only to avoid refilling the dropdown.
 */
#include "app/features/products/view/product_company_selector.h"

#include <QVBoxLayout>
#include <algorithm>

#include "app/features/common/view/company_dropdown_items.h"
#include "app/features/products/view/product_tax_dashboard_panel.h"
#include "app/records/branch_config.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {

constexpr int kDropdownWidth = 330;
constexpr int kSummaryWidth = 190;

// Dropdown, summary and dashboard: a row of 330, 10 px, 190, 12 px and the rest, tops aligned;
// narrower, a column with 6 and 10 px between them.
class CompanySelectorLayout final : public ResponsiveLayout {
 public:
  using ResponsiveLayout::ResponsiveLayout;
  bool isRowAt(int width) const { return width >= ProductCompanySelector::kRowFromWidth; }

 protected:
  // Measures and places in one pass: without apply only the height is computed, so both uses
  // follow the same arithmetic. Items are told apart by position, so the constructor must add
  // dropdown, summary and dashboard in that order.
  int arrange(const QRect& area, bool apply) const override {
    const QList<QLayoutItem*> items = visibleItems();
    if (isRowAt(area.width())) {
      const int widths[] = {kDropdownWidth, kSummaryWidth};
      const int gaps[] = {10, 12};
      int x = area.x(), height = 0;
      for (int i = 0; i < items.size(); ++i) {
        // QRect::right() is one less than x plus width, hence the + 1. In an area 1000 wide
        // starting at 0, the third item begins at 330 + 10 + 190 + 12 = 542 and gets 458.
        const int w = i < 2 ? widths[i] : std::max(0, area.right() + 1 - x);
        const int h = itemHeight(items[i], w);
        if (apply) items[i]->setGeometry(QRect(x, area.y(), w, h));
        height = std::max(height, h);
        if (i < 2) x += w + gaps[i];
      }
      return height;
    }
    const int gaps[] = {6, 10};
    int y = area.y();
    for (int i = 0; i < items.size(); ++i) {
      const int h = itemHeight(items[i], area.width());
      if (apply) items[i]->setGeometry(QRect(area.x(), y, area.width(), h));
      // Heights of 40, 20 and 100 give 40 + 6 + 20 + 10 + 100 = 176, with no gap after the third
      // item.
      y += h + (i < 2 ? gaps[i] : 0);
    }
    return y - area.y();
  }
};

}  // namespace

SelectedCompanySummary::SelectedCompanySummary(QWidget* parent) : QWidget(parent) {
  auto* wrap = new WrapLayout(8, 4, this);
  wrap->setRowAlignment(Qt::AlignVCenter);
  m_chip = new InfoChip(icon::inventory2Outlined.toString(), QString());
  wrap->addWidget(m_chip);
  auto* note = new ThemedLabel(u"Dados abaixo respeitam esta empresa."_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  note->setWordWrap(true);
  wrap->addWidget(note);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The chip and the note wrap, so the height needed depends on the width given.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setCount(0);
}

void SelectedCompanySummary::setCount(qint64 count) {
  m_countText = QString::number(count) + u" produtos"_s;
  m_chip->setLabel(m_countText);
}

QString SelectedCompanySummary::countText() const {
  return m_countText;
}

ProductCompanySelector::ProductCompanySelector(std::function<void(QString)> selectBranch,
                                               QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surface, 8), parent) {
  setObjectName(u"ProductCompanySelector"_s);
  auto* layout = new CompanySelectorLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  m_dropdown = new AppDropdown(u"Empresa / filial"_s);
  m_dropdown->setObjectName(u"companyDropdown"_s);
  connect(m_dropdown, &AppDropdown::changed, this,
          [select = std::move(selectBranch)](const QString& value) {
            if (select) select(value);
          });
  m_summary = new SelectedCompanySummary;
  m_panel = new ProductTaxDashboardPanel;
  layout->addWidget(m_dropdown);
  layout->addWidget(m_summary);
  layout->addWidget(m_panel);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ProductCompanySelector::render(const QList<BranchConfig>& branches, qint64 productCount,
                                    const QString& selectedBranchId,
                                    const std::optional<ProductTaxDashboardData>& dashboard,
                                    bool loadingDashboard) {
  // m_rendered is for a first call with no branches: that list equals the initial m_branches, and
  // without the flag the dropdown would never get its items.
  if (!m_rendered || branches != m_branches) {
    m_rendered = true;
    m_branches = branches;
    m_dropdown->setItems(companyDropdownItems(branches, u"Todas as empresas"_s));
  }
  // Comes after setItems, so the value is set against the current list of branches.
  m_dropdown->setValue(validBranchSelection(branches, selectedBranchId));
  m_summary->setCount(productCount);
  m_panel->setDashboard(dashboard, loadingDashboard);
}

bool ProductCompanySelector::isRow() const {
  // The cast holds because the constructor installs this layout. The width tested leaves out the
  // 14 px margins, so the box must be at least 28 px wider than kRowFromWidth to form a row.
  return static_cast<CompanySelectorLayout*>(layout())->isRowAt(layout()->contentsRect().width());
}
