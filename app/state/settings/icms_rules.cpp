/*
 * Converts ICMS rules and CST/CSOSN pairs between editable JSON text and one stored form, and
 * sorts CST codes into the profiles normal, st and custom. The two parsers accept several
 * spellings of a key, store a single one and fail on an incomplete entry. The two writers go the
 * other way and return text instead of failing. Codes are compared in the three-digit form that
 * `normalizeCstText` gives. Apart from constant tables, no state is kept between calls.
 */
#include "app/state/settings/icms_rules.h"

#include <QRegularExpression>
#include <QSet>
#include <initializer_list>
#include <string_view>

#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The first of `keys` whose value is present and not null, or none.
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> keys) {
  // Order decides when several spellings are present: with "CST" before "cst", the upper-case one
  // wins unless it is null. The pointer leads into `object`, so it must not outlive it.
  for (const std::string_view key : keys) {
    const Json& value = json_read::member(object, key);
    if (!value.is_null()) return &value;
  }
  return nullptr;
}

QString trimmedTextOf(const Json* value) {
  return value ? textForm(*value).trimmed() : QString();
}

// The member's text form, untrimmed; "" when absent or null.
QString textOfMember(const Json& object, std::string_view key) {
  return json_read::asText(json_read::member(object, key)).value_or(QString());
}

Json jsonText(const QString& text) {
  return text.toStdString();
}

Json jsonList(const QStringList& texts) {
  Json list = Json::array();
  for (const QString& text : texts) list.push_back(jsonText(text));
  return list;
}

// Non-ASCII letters are written as they are instead of escaped, and the replace handler
// substitutes invalid UTF-8 where `dump` would otherwise throw.
QString indentedText(const Json& value) {
  return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

// The text read as JSON; not JSON fails with the parser's own message.
Result<Json> decodeText(const QString& text) {
  return json_read::decode(text.toUtf8());
}

// The CSTs a rule names itself: the items of an array, each the item's "CST" (else "cst") when
// it is an object, trimmed, empties and nulls dropped. Anything but an array names none.
QStringList givenCsts(const Json* value) {
  QStringList csts;
  if (!value || !value->is_array()) return csts;
  // [{"CST": "000"}, " 020 ", {}] gives "000" and "020". Codes are neither padded nor freed of
  // duplicates here.
  for (const Json& item : *value) {
    const Json* cst = item.is_object() ? firstPresent(item, {"CST", "cst"}) : &item;
    if (!cst || cst->is_null()) continue;
    const QString text = textForm(*cst).trimmed();
    if (!text.isEmpty()) csts.append(text);
  }
  return csts;
}

}  // namespace

// Shares no code with `stIcmsCsts`, so a set with at least one code cannot fit both profiles.
// Entries must keep three digits, because `profileForCsts` looks up padded codes.
const QStringList& normalIcmsCsts() {
  static const QStringList list{u"000"_s, u"020"_s, u"040"_s, u"041"_s, u"050"_s,
                                u"051"_s, u"090"_s, u"101"_s, u"102"_s, u"103"_s,
                                u"300"_s, u"400"_s, u"900"_s};
  return list;
}

const QStringList& stIcmsCsts() {
  static const QStringList list{u"010"_s, u"030"_s, u"060"_s, u"070"_s,
                                u"201"_s, u"202"_s, u"203"_s, u"500"_s};
  return list;
}

// "20" becomes "020" and "0" becomes "000". Text with no digits, or with more than three as in
// "1234", gives an empty string, which callers take as no usable code.
QString normalizeCstText(const QString& text) {
  const QString digits = onlyDigits(text);
  if (digits.isEmpty() || digits.size() > 3) return {};
  return digits.rightJustified(3, u'0');
}

// A run of separators counts as one, so "000, 020;040" gives three pieces. Separators at either
// end leave empty pieces, which are dropped below. The pieces are not checked as codes.
QStringList splitCsts(const QString& text) {
  static const QRegularExpression separators(u"[,;\\s]+"_s);
  QStringList pieces;
  for (const QString& piece : text.split(separators)) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) pieces.append(trimmed);
  }
  return pieces;
}

// Goes the opposite way to `splitCsts`: an array is joined with commas, and another value gives
// its text, or "" when it has none.
QString cstsText(const Json& value) {
  if (value.is_array()) {
    QStringList items;
    for (const Json& item : value) items.append(textForm(item));
    return items.join(u", "_s);
  }
  return json_read::asText(value).value_or(QString());
}

// Text that matches no operation key, empty text included, falls back to V. Case and outer blanks
// do not matter.
QString validIcmsOperation(const QString& text) {
  const QString letter = text.trimmed().toUpper();
  for (const IcmsLabelled& operation : kIcmsOperations)
    if (letter == QStringView(operation.key)) return letter;
  return u"V"_s;
}

// Knows only the exact keys, after trimming and lower-casing; a missing or unknown profile becomes
// normal. Aliases are handled in `resolveIcmsCstProfile` instead.
QString validIcmsCstProfile(const std::optional<QString>& text) {
  const QString key = text.value_or(QString()).trimmed().toLower();
  for (const IcmsLabelled& profile : kIcmsCstProfiles)
    if (key == QStringView(profile.key)) return key;
  return u"normal"_s;
}

// The empty list for custom means that the codes have to come from the rule itself.
QStringList cstsForProfile(const std::optional<QString>& profile) {
  const QString key = validIcmsCstProfile(profile);
  if (key == u"st") return stIcmsCsts();
  if (key == u"custom") return {};
  return normalIcmsCsts();
}

// Codes are padded first, so "0" with "20" gives normal, and "10" with "60" gives st. A mix such
// as "000" and "010", or a code in neither list, gives custom. Unusable texts are ignored, and
// when nothing is left the answer is normal.
QString profileForCsts(const QStringList& csts) {
  QSet<QString> codes;
  for (const QString& cst : csts) {
    const QString code = normalizeCstText(cst);
    if (!code.isEmpty()) codes.insert(code);
  }
  if (codes.isEmpty()) return u"normal"_s;
  const auto allIn = [&codes](const QStringList& list) {
    for (const QString& code : codes)
      if (!list.contains(code)) return false;
    return true;
  };
  if (allIn(normalIcmsCsts())) return u"normal"_s;
  if (allIn(stIcmsCsts())) return u"st"_s;
  return u"custom"_s;
}

// A recognised profile wins over the codes. An unknown or missing one is derived from them: no
// profile with "010, 060" gives st.
QString resolveIcmsCstProfile(const std::optional<QString>& profile, const QString& csts) {
  const QString key = profile.value_or(QString()).trimmed().toLower();
  if (key == u"normal" || key == u"normais" || key == u"movimentacao_normal") return u"normal"_s;
  if (key == u"st" || key == u"substituicao_tributaria" || key == u"substituicao tributaria")
    return u"st"_s;
  if (key == u"custom" || key == u"personalizado") return u"custom"_s;
  return profileForCsts(splitCsts(csts));
}

// Accepts a bare array or an object holding it under "agrupamentos". Elements that are no objects
// are skipped, but one incomplete group fails the whole text, so a partial set of rules is never
// returned.
Result<Json> parseIcmsCfopRulesJson(const QString& text) {
  auto decoded = decodeText(text);
  if (!decoded) return decoded.failure();
  const Json& top = *decoded;
  const Json& groups = top.is_object() ? json_read::member(top, "agrupamentos") : top;
  if (!groups.is_array()) return Failure::format(u"informe uma lista de agrupamentos"_s);

  Json rules = Json::array();
  for (const Json& element : groups) {
    if (!element.is_object()) continue;
    const Json& cfopMember = json_read::member(element, "cfop");
    // The two CFOPs may sit in a nested "cfop" object or directly in the group. When the nested
    // object exists, only that one is searched.
    const Json& cfopSource = cfopMember.is_object() ? cfopMember : element;

    const QStringList given = givenCsts(firstPresent(element, {"CSTs", "csts", "cst"}));
    const Json* profileValue = firstPresent(element, {"grupoCst", "grupo_cst", "cstProfile"});
    const std::optional<QString> profileText =
        profileValue ? std::optional(textForm(*profileValue).trimmed()) : std::nullopt;
    const QString profile = resolveIcmsCstProfile(profileText, given.join(u", "_s));
    // For normal and st the given codes are replaced by the profile's full list: a group with just
    // "000" and no profile resolves to normal and gets all thirteen codes. A custom group keeps
    // its codes as given, trimmed but not padded.
    const QStringList csts = profile == u"custom" ? given : cstsForProfile(profile);

    const QString operation = trimmedTextOf(firstPresent(element, {"TIPO", "tipo"}));
    const QString inState =
        trimmedTextOf(firstPresent(cfopSource, {"cfop_estadual", "cfopEstadual"}));
    const QString interstate =
        trimmedTextOf(firstPresent(cfopSource, {"cfop_interestadual", "cfopInterestadual"}));
    // The test on `csts` catches a custom group that names no codes; the other two profiles bring
    // their own.
    if (operation.isEmpty() || inState.isEmpty() || interstate.isEmpty() || csts.isEmpty())
      return Failure::format(u"cada agrupamento precisa de tipo, CFOPs e CSTs"_s);
    const QString direction = trimmedTextOf(firstPresent(element, {"direcao", "direção"}));

    Json rule = Json::object();
    rule["tipo"] = jsonText(operation);
    rule["cfopEstadual"] = jsonText(inState);
    rule["cfopInterestadual"] = jsonText(interstate);
    rule["grupoCst"] = jsonText(profile);
    rule["csts"] = jsonList(csts);
    // The direction is optional: when empty, the key is left out rather than stored as "".
    if (!direction.isEmpty()) rule["direcao"] = jsonText(direction);
    rules.push_back(std::move(rule));
  }
  // Reached with an empty array or with one that holds no objects.
  if (rules.empty()) return Failure::format(u"nenhum agrupamento valido foi informado"_s);
  return rules;
}

Result<Json> parseIcmsCstCsosnMappingsJson(const QString& text) {
  auto decoded = decodeText(text);
  if (!decoded) return decoded.failure();
  const Json& top = *decoded;
  // A null value to point at, so that a top level of another type and an object without the known
  // keys both fail the array test below.
  static const Json kNothing;
  const Json* list = &kNothing;
  if (top.is_array()) {
    list = &top;
  } else if (top.is_object()) {
    // The first key with a value is taken even if that value is no array: "mapeamentos" holding a
    // text fails, although "pares" may hold a list.
    if (const Json* found = firstPresent(top, {"mapeamentos", "mappings", "pares"})) list = found;
  }
  if (!list->is_array()) return Failure::format(u"informe uma lista de pares CST/CSOSN"_s);

  Json pairs = Json::array();
  for (const Json& element : *list) {
    if (!element.is_object()) continue;
    const Json* cstValue = firstPresent(element, {"cst", "CST"});
    const Json* csosnValue = firstPresent(element, {"csosn", "CSOSN"});
    // Both codes are stored padded: cst "0" with csosn "102" gives "000" and "102". One unusable
    // code fails the whole text.
    const QString cst = cstValue ? normalizeCstText(textForm(*cstValue)) : QString();
    const QString csosn = csosnValue ? normalizeCstText(textForm(*csosnValue)) : QString();
    if (cst.isEmpty() || csosn.isEmpty())
      return Failure::format(u"cada par precisa de CST e CSOSN com 3 digitos"_s);
    // May be missing; the key is then still written, with "".
    const QString description =
        trimmedTextOf(firstPresent(element, {"descricao", "description", "label"}));

    Json pair = Json::object();
    pair["cst"] = jsonText(cst);
    pair["csosn"] = jsonText(csosn);
    pair["descricao"] = jsonText(description);
    pairs.push_back(std::move(pair));
  }
  if (pairs.empty()) return Failure::format(u"cadastre pelo menos um par CST/CSOSN"_s);
  return pairs;
}

// Rebuilds the nested layout that `parseIcmsCfopRulesJson` reads, with the CFOPs under "cfop". A
// missing tipo or CFOP is written as "", and rules that are no array give an empty "agrupamentos";
// the parser refuses both.
QString icmsCfopRulesToJsonText(const Json& rules) {
  Json groups = Json::array();
  if (rules.is_array()) {
    for (const Json& rule : rules) {
      if (!rule.is_object()) continue;
      Json group = Json::object();
      group["TIPO"] = jsonText(textOfMember(rule, "tipo"));
      Json cfop = Json::object();
      cfop["cfop_estadual"] = jsonText(textOfMember(rule, "cfopEstadual"));
      cfop["cfop_interestadual"] = jsonText(textOfMember(rule, "cfopInterestadual"));
      group["cfop"] = std::move(cfop);
      // Only the exact profile keys survive here: an alias such as "personalizado" would be
      // written as normal.
      group["grupoCst"] = jsonText(validIcmsCstProfile(textOfMember(rule, "grupoCst")));
      Json csts = Json::array();
      const Json& given = json_read::member(rule, "csts");
      // The doubled braces build an object {"CST": code} rather than an array of two strings, by
      // the JSON library's rule for initializer lists.
      if (given.is_array())
        for (const Json& item : given) csts.push_back(Json{{"CST", jsonText(textForm(item))}});
      group["CSTs"] = std::move(csts);
      const QString direction = textOfMember(rule, "direcao");
      if (!direction.trimmed().isEmpty()) group["direcao"] = jsonText(direction);
      groups.push_back(std::move(group));
    }
  }
  Json text = Json::object();
  text["agrupamentos"] = std::move(groups);
  return indentedText(text);
}

// Writes a bare array, which the pair parser takes directly. Codes are padded again on the way
// out, and a pair without two usable codes is left out, where the parser would fail. With no
// usable pair the text is an empty array.
QString icmsCstCsosnMappingsToJsonText(const Json& pairs) {
  Json list = Json::array();
  if (pairs.is_array()) {
    for (const Json& element : pairs) {
      if (!element.is_object()) continue;
      const QString cst = normalizeCstText(textOfMember(element, "cst"));
      const QString csosn = normalizeCstText(textOfMember(element, "csosn"));
      if (cst.isEmpty() || csosn.isEmpty()) continue;
      Json pair = Json::object();
      pair["cst"] = jsonText(cst);
      pair["csosn"] = jsonText(csosn);
      pair["descricao"] = jsonText(textOfMember(element, "descricao"));
      list.push_back(std::move(pair));
    }
  }
  return indentedText(list);
}
