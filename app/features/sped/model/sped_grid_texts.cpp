#include "app/features/sped/model/sped_grid_texts.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

enum class Test { Contains, Equals, StartsWith };

struct WidthRule {
  Test test;
  QStringView text;
  double width;
};

constexpr std::array<WidthRule, 16> kWidthRules{{
    {Test::Contains, u"nome", 220},
    {Test::Contains, u"descr", 220},
    {Test::Contains, u"fantasia", 220},
    {Test::Equals, u"end", 220},
    {Test::Equals, u"email", 220},
    {Test::Contains, u"cnpj", 190},
    {Test::Contains, u"chv", 190},
    {Test::Contains, u"cod_item", 190},
    {Test::Contains, u"cod_part", 190},
    {Test::StartsWith, u"dt_", 132},
    {Test::Contains, u"valor", 132},
    {Test::StartsWith, u"vl_", 132},
    {Test::Contains, u"qtd", 132},
    {Test::Equals, u"uf", 82},
    {Test::Equals, u"num", 82},
    {Test::Equals, u"ser", 82},
}};
constexpr double kOtherWidth = 136;

bool matches(const WidthRule& rule, const QString& name) {
  switch (rule.test) {
    case Test::Contains:
      return name.contains(rule.text);
    case Test::Equals:
      return name == rule.text;
    case Test::StartsWith:
      return name.startsWith(rule.text);
  }
  return false;
}

}  // namespace

double fieldColumnWidth(const QString& fieldName) {
  const QString name = fieldName.toLower();
  for (const WidthRule& rule : kWidthRules)
    if (matches(rule, name)) return rule.width;
  return kOtherWidth;
}

qint64 spedPageCount(qint64 pageSize, qint64 total) {
  if (pageSize <= 0) return 1;
  return std::max<qint64>((total + pageSize - 1) / pageSize, 1);
}

QString spedPagerRangeText(qint64 page, qint64 pageSize, qint64 total) {
  if (total == 0) return u"0 registro"_s;
  const qint64 first = (page - 1) * pageSize + 1;
  const qint64 last = std::min(total, page * pageSize);
  return QString::number(first) + u'-' + QString::number(last) + u" de "_s +
         QString::number(total) + u" registro(s)"_s;
}

QString spedPagerPageText(qint64 page, qint64 pageSize, qint64 total) {
  return u"Pagina "_s + QString::number(page) + u'/' +
         QString::number(spedPageCount(pageSize, total));
}
