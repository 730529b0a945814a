/*
 * Rewords lines such as "sac_alq: 18" by matching them against one pattern and looking both codes
 * up in fixed tables. A text is split at line feeds, each line goes through
 * friendlyBrivexReturnDetail by itself and the lines are joined again, so their number and order
 * stay. A line changes only when the pattern and both lookups succeed.
 */
#include "app/features/common/brivex_return_detail.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Blanks and line ends spelled out as ECMAScript's \s and . have them, and letters only in ASCII
// (no case folding): a line still ending in a carriage return does not match.
const QRegularExpression& detailPattern() {
  static const QString blank =
      uR"([\t\n\v\f\r \x{a0}\x{1680}\x{2000}-\x{200a}\x{2028}\x{2029}\x{202f}\x{205f}\x{3000}\x{feff}])"_s;
  // The captures are the leading blanks, the scenario code, the field code and all that follows
  // the colon. Blanks before the colon are matched but not captured, so "  SVC_CST : 060" keeps
  // its first two and loses the one before the colon. \z is the very end of the line, where $
  // would also match before a final line feed.
  static const QRegularExpression pattern(
      uR"(^(%1*)([A-Za-z]{3})_([A-Za-z0-9]+)%1*:([^\n\r\x{2028}\x{2029}]*)\z)"_s.arg(blank));
  return pattern;
}

// Codes and the label they share.
struct CodeLabel {
  QStringList codes;
  QString label;
};

// The label of a code, compared lower-cased.
template <std::size_t N>
std::optional<QString> labelOf(const CodeLabel (&labels)[N], const QString& code) {
  // Only the code asked for is lower-cased, so a code added to a table must be written in lower
  // case or it is never found.
  const QString key = code.toLower();
  for (const CodeLabel& entry : labels)
    if (entry.codes.contains(key)) return entry.label;
  return std::nullopt;
}

}  // namespace

std::optional<QString> brivexScenarioLabel(const QString& code) {
  static const CodeLabel labels[] = {
      {{u"sac"_s}, u"Saida Atacado Contribuinte"_s},
      {{u"sas"_s}, u"Saida Atacado para cliente Simples Nacional"_s},
      {{u"snc"_s}, u"Venda a nao contribuinte"_s},
      {{u"sss"_s}, u"Venda para cliente Simples Nacional"_s},
      {{u"svc"_s}, u"Venda a Varejo Contribuinte"_s},
  };
  return labelOf(labels, code);
}

std::optional<QString> brivexScenarioFieldLabel(const QString& code) {
  static const CodeLabel labels[] = {
      {{u"cst"_s}, u"no Regime Normal"_s},
      {{u"csosn"_s, u"cson"_s}, u"no Regime do Simples Nacional"_s},
      {{u"alq"_s}, u"- aliquota ICMS"_s},
      {{u"rbc"_s}, u"- reducao de base ICMS"_s},
      {{u"alqst"_s}, u"- aliquota ICMS ST"_s},
      {{u"rbcst"_s}, u"- reducao de base ICMS ST"_s},
      {{u"cbenef"_s}, u"- codigo de beneficio fiscal"_s},
  };
  return labelOf(labels, code);
}

QString friendlyBrivexReturnDetail(const QString& line) {
  const QRegularExpressionMatch match = detailPattern().match(line);
  if (!match.hasMatch()) return line;
  const std::optional<QString> scenario = brivexScenarioLabel(match.captured(2));
  const std::optional<QString> field = brivexScenarioFieldLabel(match.captured(3));
  // One known code is not enough: "sac_xyz: 1" has a known scenario, yet the whole line stays
  // rather than being half reworded.
  if (!scenario || !field) return line;
  return match.captured(1) + *scenario + u' ' + *field + u':' + match.captured(4);
}

QString friendlyBrivexReturnDetails(const QString& details) {
  if (details.trimmed().isEmpty()) return details;
  QStringList lines = details.split(u'\n');
  for (QString& line : lines) line = friendlyBrivexReturnDetail(line);
  return lines.join(u'\n');
}
