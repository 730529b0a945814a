#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"

// The two ICMS settings held as JSON texts: the CFOP rules per operation and CST group, and the
// CST-to-CSOSN equivalences. The readers accept several shapes and give the normalised lists the
// settings document carries; the writers give the editors' texts back. Pure functions.
struct IcmsLabelled {
  const char16_t* key;
  const char16_t* label;
};

// The operations in the editors' order; "V" is the default.
inline constexpr std::array<IcmsLabelled, 8> kIcmsOperations{{
    {u"C", u"Compra"},
    {u"E", u"Entrada"},
    {u"V", u"Venda"},
    {u"S", u"Saida"},
    {u"T", u"Entrada de transferencia"},
    {u"A", u"Saida para transferencia"},
    {u"D", u"Entrada de devolucao"},
    {u"L", u"Saida para devolucao"},
}};

// The profile whose CSTs the operator types, having no fixed list.
inline constexpr char16_t kCustomIcmsCstProfile[] = u"custom";
// The CST profiles in the editors' order; "normal" is the default, "custom" has no fixed list.
inline constexpr std::array<IcmsLabelled, 3> kIcmsCstProfiles{{
    {u"normal", u"Normal"},
    {u"st", u"Substituicao Tributaria"},
    {kCustomIcmsCstProfile, u"Personalizado"},
}};

const QStringList& normalIcmsCsts();
const QStringList& stIcmsCsts();

// The normalised rules ("tipo", "cfopEstadual", "cfopInterestadual", "grupoCst", "csts" and a
// non-blank "direcao"), never empty. A text that is not JSON fails with the parser's message.
Result<nlohmann::ordered_json> parseIcmsCfopRulesJson(const QString& text);

// The normalised pairs ("cst", "csosn", "descricao"), in order, duplicates kept, never empty.
Result<nlohmann::ordered_json> parseIcmsCstCsosnMappingsJson(const QString& text);

// The editor's text {"agrupamentos": [...]} with the backend's keys, indented by two blanks.
// Elements that are not objects are skipped; never fails.
QString icmsCfopRulesToJsonText(const nlohmann::ordered_json& rules);

// The editor's text: a list of {"cst", "csosn", "descricao"}; incomplete pairs are left out.
QString icmsCstCsosnMappingsToJsonText(const nlohmann::ordered_json& pairs);

// An operation letter; anything else gives "V".
QString validIcmsOperation(const QString& text);
// "normal", "st" or "custom"; anything else, none included, gives "normal".
QString validIcmsCstProfile(const std::optional<QString>& text);
// A profile from its key or an alias; with none named, the one the CSTs fit.
QString resolveIcmsCstProfile(const std::optional<QString>& profile, const QString& csts);
QString profileForCsts(const QStringList& csts);
// The profile's fixed list; empty for "custom".
QStringList cstsForProfile(const std::optional<QString>& profile);
// The pieces between runs of commas, semicolons and white space, trimmed, empties dropped.
QStringList splitCsts(const QString& text);
// A list's items joined with ", "; any other value's text form; none gives "".
QString cstsText(const nlohmann::ordered_json& value);
// The digits of the text padded to three; empty when there are none or more than three.
QString normalizeCstText(const QString& text);
