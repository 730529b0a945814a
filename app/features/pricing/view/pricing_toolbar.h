#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/pricing/model/pricing_model.h"
#include "app/records/product_filter_options.h"

class ProductFilterDropdown;
class ThemedLabel;
namespace delmora {
class DButton;
}

// What the toolbar shows, all of it the screen state's.
struct PricingToolbarInput {
  ProductFilterOptionsData options;
  std::optional<QString> groupId, subgroupId;
  int selectedCount = 0;
  bool approvingSelected = false;
  bool canApproveSelected = false;  // something awaiting review is ticked
};

struct PricingToolbarActions {
  std::function<void(PricingFilterLevel level, const QString& value)> filterChanged;
  std::function<QCoro::Task<>()> approveSelected;
};

// The filters by group and subgroup, the ticked count and the bulk approval, wrapping onto a
// new line when the row is narrower than they are.
class PricingToolbar final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingToolbar(PricingToolbarActions actions, QWidget* parent = nullptr);
  void render(const PricingToolbarInput& input);

  ProductFilterDropdown& groupFilter() const { return *m_group; }
  ProductFilterDropdown& subgroupFilter() const { return *m_subgroup; }
  QString selectedText() const;
  delmora::DButton& approveButton() const { return *m_approve; }

 private:
  PricingToolbarActions m_actions;
  ProductFilterDropdown* m_group;
  ProductFilterDropdown* m_subgroup;
  QWidget* m_actionsLine;
  ThemedLabel* m_selected;
  delmora::DButton* m_approve;
};
