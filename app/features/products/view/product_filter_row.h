#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/features/products/model/product_list_filters.h"
#include "app/widgets/app_inputs.h"

class AppTextInput;
class ProductFilterDropdown;
class ProductsModel;
namespace delmora {
class DActionButton;
class DSwitchToggle;
}  // namespace delmora

using ProductChoiceDropdown = AppDropdownOf<FilterChoice>;

// The products list's filter row, wrapping as the width needs: the search with its clear
// button, the inactive and do-not-send switches, the LC 224, tax-change and period drop-downs,
// and the four mercadological drop-downs. The search field is bound to the model's controller,
// so what is being typed survives every render.
class ProductFilterRow final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductFilterRow(ProductsModel& model, QWidget* parent = nullptr);

  void render();

  AppTextInput& search() const { return *m_search; }
  delmora::DActionButton& clearSearch() const { return *m_clear; }
  delmora::DSwitchToggle& includeInactive() const { return *m_inactive; }
  delmora::DSwitchToggle& hideDoNotSend() const { return *m_hideDoNotSend; }
  ProductChoiceDropdown& lc224() const { return *m_lc224; }
  ProductChoiceDropdown& taxChanged() const { return *m_taxChanged; }
  ProductChoiceDropdown& activityPeriod() const { return *m_period; }
  // "group", "subgroup", "department" or "section", from the widest.
  ProductFilterDropdown& mercadological(int level) const { return *m_levels.at(level); }

 private:
  ProductsModel& m_model;
  AppTextInput* m_search;
  delmora::DActionButton* m_clear;
  delmora::DSwitchToggle *m_inactive, *m_hideDoNotSend;
  ProductChoiceDropdown *m_lc224, *m_taxChanged, *m_period;
  QList<ProductFilterDropdown*> m_levels;
};
