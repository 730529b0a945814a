#include "app/features/products/model/product_list_filters.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString oneOf(const QString& value, const QStringList& accepted) {
  return accepted.contains(value) ? value : u"all"_s;
}

}  // namespace

std::optional<MercadologicalLevel> mercadologicalLevelFromText(const QString& level) {
  if (level == u"group") return MercadologicalLevel::Group;
  if (level == u"subgroup") return MercadologicalLevel::Subgroup;
  if (level == u"department") return MercadologicalLevel::Department;
  if (level == u"section") return MercadologicalLevel::Section;
  return std::nullopt;
}

QString lc224FilterValue(const QString& value) {
  return oneOf(value, {u"active"_s, u"inactive"_s});
}

QString taxChangedFilterValue(const QString& value) {
  return oneOf(value, {u"icms"_s, u"pis_cofins"_s, u"ibs_cbs"_s});
}

QString activityPeriodFilterValue(const QString& value) {
  return oneOf(value, {u"today"_s, u"7d"_s, u"30d"_s, u"90d"_s});
}
