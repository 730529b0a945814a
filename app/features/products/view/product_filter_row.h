#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/features/products/model/product_list_filters.h"
#include "app/records/product_filter_options.h"
#include "app/widgets/app_inputs.h"

class AppTextInput;
class ProductFilterDropdown;
class TextModel;
namespace delmora {
class DActionButton;
class DSwitchToggle;
}  // namespace delmora

using ProductChoiceDropdown = AppDropdownOf<FilterChoice>;

// What the filter row's controls call: a choice or a switch at once, the search's clearing.
struct ProductFilterRowActions {
  std::function<void()> clearSearch;
  std::function<void(bool include)> setIncludeInactive;
  std::function<void(bool hide)> setHideDoNotSend;
  std::function<void(const QString& value)> setLc224;
  std::function<void(const QString& value)> setTaxChanged;
  std::function<void(const QString& value)> setActivityPeriod;
  std::function<void(const QString& level, const QString& optionId)> setMercadological;
};

// What the row shows: the filters in force and the mercadological options to choose from.
struct ProductFilterRowInput {
  ProductListFilters filters;
  ProductFilterOptionsData options;
};

// The products list's filter row, wrapping as the width needs: the search with its clear
// button, the inactive and do-not-send switches, the LC 224, tax-change and period drop-downs,
// and the four mercadological drop-downs. The search field edits the screen's search text in
// place, so what is being typed survives every render.
class ProductFilterRow final : public QWidget {
  Q_OBJECT
 public:
  ProductFilterRow(ProductFilterRowActions actions, TextModel& search, QWidget* parent = nullptr);

  void render(const ProductFilterRowInput& input);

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
  ProductFilterRowActions m_actions;
  AppTextInput* m_search;
  delmora::DActionButton* m_clear;
  delmora::DSwitchToggle *m_inactive, *m_hideDoNotSend;
  ProductChoiceDropdown *m_lc224, *m_taxChanged, *m_period;
  QList<ProductFilterDropdown*> m_levels;
};
