#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/records/filter_choice.h"

// What narrows the products listed: the branch, the condition tab, the search and the filter
// row. The page query is built from these alone.
struct ProductListFilters {
  QString selectedBranchId = QStringLiteral("all");
  int selectedTab = 0;
  QString searchText;  // as typed; sent trimmed
  std::optional<QString> groupId;
  std::optional<QString> subgroupId;
  std::optional<QString> departmentId;
  std::optional<QString> sectionId;
  QString lc224Filter = QStringLiteral("all");
  QString taxChangedFilter = QStringLiteral("all");
  QString activityPeriodFilter = QStringLiteral("all");
  bool includeInactive = false;
  bool hideDoNotSend = false;
};

// The choice of a filter that narrows nothing.
inline constexpr QStringView kAllProductsChoice = u"all";

// The LC 224, tax-change and period drop-downs' choices, in their order, "all" first.
const QList<FilterChoice>& lc224FilterChoices();
const QList<FilterChoice>& taxChangedFilterChoices();
const QList<FilterChoice>& activityPeriodFilterChoices();

// The levels of the mercadological filters, from the widest, and their names.
enum class MercadologicalLevel { Group, Subgroup, Department, Section };
inline constexpr QStringView kGroupLevel = u"group";
inline constexpr QStringView kSubgroupLevel = u"subgroup";
inline constexpr QStringView kDepartmentLevel = u"department";
inline constexpr QStringView kSectionLevel = u"section";

// "group", "subgroup", "department" or "section"; none for any other text.
std::optional<MercadologicalLevel> mercadologicalLevelFromText(const QString& level);

// The filter row's values as stored: a value outside a filter's own set reads as "all".
QString lc224FilterValue(const QString& value);
QString taxChangedFilterValue(const QString& value);
QString activityPeriodFilterValue(const QString& value);
