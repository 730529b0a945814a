/*
 * Chooses a grid column's width from its field name through an ordered rule table, and words the
 * pager's range and page texts from a ListPage.
 */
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

// Texts must be lower case, as the name is lowered before comparing. Order matters when two rules
// fit: a name holding both "nome" and "cnpj" gets 220. Short words use Equals because "end" also
// occurs inside words such as "venda".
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
  // "VL_DESC" lacks "descr" and reaches the "vl_" rule for 132; "NUM_DOC" is not exactly "num" and
  // falls through to 136.
  for (const WidthRule& rule : kWidthRules)
    if (matches(rule, name)) return rule.width;
  return kOtherWidth;
}

QString spedPagerRangeText(const ListPage& page) {
  // An empty list has no first or last record to show, so it is worded apart.
  if (page.total == 0) return u"0 registro"_s;
  return QString::number(page.first()) + u'-' + QString::number(page.last()) + u" de "_s +
         QString::number(page.total) + u" registro(s)"_s;
}

QString spedPagerPageText(const ListPage& page) {
  return u"Pagina "_s + QString::number(page.page) + u'/' + QString::number(page.count());
}
