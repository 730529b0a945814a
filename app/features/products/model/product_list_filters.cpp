/*
 * Supplies the choices of the filter row's drop-downs and maps texts back to values those filters
 * know. Each filter's values stand twice, once with labels in its choices function and once in its
 * value function. A choice added only to the first would be offered but read back as "all".
 */
#include "app/features/products/model/product_list_filters.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString oneOf(const QString& value, const QStringList& accepted) {
  // "all" needs no place in the accepted lists, because the fallback returns it anyway. The match
  // is case-sensitive, so "Active" becomes "all".
  return accepted.contains(value) ? value : u"all"_s;
}

}  // namespace

const QList<FilterChoice>& lc224FilterChoices() {
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference.
  static const QList<FilterChoice> choices{
      {u"all"_s, u"Todos"_s}, {u"active"_s, u"Ativo"_s}, {u"inactive"_s, u"Inativo"_s}};
  return choices;
}

const QList<FilterChoice>& taxChangedFilterChoices() {
  static const QList<FilterChoice> choices{{u"all"_s, u"Todos"_s},
                                           {u"icms"_s, u"ICMS alterado"_s},
                                           {u"ibs_cbs"_s, u"IBS/CBS alterado"_s},
                                           {u"pis_cofins"_s, u"PIS/COFINS alterado"_s}};
  return choices;
}

const QList<FilterChoice>& activityPeriodFilterChoices() {
  static const QList<FilterChoice> choices{{u"all"_s, u"Todo historico"_s},
                                           {u"today"_s, u"Hoje"_s},
                                           {u"7d"_s, u"Ultimos 7 dias"_s},
                                           {u"30d"_s, u"Ultimos 30 dias"_s},
                                           {u"90d"_s, u"Ultimos 90 dias"_s}};
  return choices;
}

std::optional<MercadologicalLevel> mercadologicalLevelFromText(const QString& level) {
  // The text must match exactly, without trimming or change of case.
  if (level == kGroupLevel) return MercadologicalLevel::Group;
  if (level == kSubgroupLevel) return MercadologicalLevel::Subgroup;
  if (level == kDepartmentLevel) return MercadologicalLevel::Department;
  if (level == kSectionLevel) return MercadologicalLevel::Section;
  return std::nullopt;
}

QString lc224FilterValue(const QString& value) {
  return oneOf(value, {u"active"_s, u"inactive"_s});
}

QString taxChangedFilterValue(const QString& value) {
  return oneOf(value, {u"icms"_s, u"pis_cofins"_s, u"ibs_cbs"_s});
}

QString activityPeriodFilterValue(const QString& value) {
  // "7d" stays "7d", while "15d" becomes "all".
  return oneOf(value, {u"today"_s, u"7d"_s, u"30d"_s, u"90d"_s});
}
