#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "app/features/products/model/product_tax_dashboard_data.h"
#include "app/records/branch_config.h"
#include "app/widgets/themed_widgets.h"

class AppDropdown;
class InfoChip;
class ProductTaxDashboardPanel;
class SelectedCompanySummary;

// The product count of the company chosen: an info chip with "N produtos" and the note that the
// data below follow that company.
class SelectedCompanySummary final : public QWidget {
  Q_OBJECT
 public:
  explicit SelectedCompanySummary(QWidget* parent = nullptr);
  void setCount(qint64 count);
  QString countText() const;

 private:
  InfoChip* m_chip;
  QString m_countText;
};

// What the products screen's data follow: the company / branch dropdown, the product count of
// that choice and the tax dashboard, in one row when the inner width is 1080 or more, else one
// under the other.
class ProductCompanySelector final : public TintedBox {
  Q_OBJECT
 public:
  static constexpr int kRowFromWidth = 1080;

  explicit ProductCompanySelector(std::function<void(QString)> selectBranch,
                                  QWidget* parent = nullptr);
  void render(const QList<BranchConfig>& branches, qint64 productCount,
              const QString& selectedBranchId,
              const std::optional<ProductTaxDashboardData>& dashboard, bool loadingDashboard);

  AppDropdown& dropdown() const { return *m_dropdown; }
  SelectedCompanySummary& summary() const { return *m_summary; }
  ProductTaxDashboardPanel& dashboardPanel() const { return *m_panel; }
  bool isRow() const;

 private:
  AppDropdown* m_dropdown;
  SelectedCompanySummary* m_summary;
  ProductTaxDashboardPanel* m_panel;
  QList<BranchConfig> m_branches;
  bool m_rendered = false;
};
