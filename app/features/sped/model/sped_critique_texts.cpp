/*
 * Maps a critique's severity to a tone and label, and shortens its message to a title naming the
 * record and, where known, the field. Titles come from a table of message patterns tried in order,
 * with fallbacks when none fits.
 */
#include "app/features/sped/model/sped_critique_texts.h"

#include <QRegularExpression>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Which captured part names the record and which the field; the record follows "Bloco ".
struct TitleRule {
  // Unanchored, so it may match anywhere in the message.
  QRegularExpression pattern;
  // Group numbers count from 1, which leaves 0 free to mean no field.
  int recordGroup;
  int fieldGroup;  // 0: the title names no field
  QString suffix;  // after the record when no field is named
};

const std::array<TitleRule, 6>& titleRules() {
  constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;
  // Built on the first call and kept, so the expressions are not rebuilt for each critique.
  static const std::array<TitleRule, 6> rules{{
      {QRegularExpression(u"Campo obrigatorio ([A-Z0-9_]+) do registro ([A-Z0-9]+)"_s, caseless),
       2,
       1,
       {}},
      {QRegularExpression(u"nao trouxe ([A-Z0-9_]+) para o registro ([A-Z0-9]+)"_s, caseless),
       2,
       1,
       {}},
      {QRegularExpression(u"Bloco ([A-Z0-9]+), apuracao ICMS incompleta"_s, caseless), 1, 0,
       u", apuração ICMS incompleta"_s},
      {QRegularExpression(u"Bloco ([A-Z0-9]+), apuracao gerada"_s, caseless), 1, 0,
       u", apuração em aberto"_s},
      {QRegularExpression(u"Bloco ([A-Z0-9]+), periodo da apuracao"_s, caseless), 1, 0,
       u", período de apuração"_s},
      {QRegularExpression(u"Campo ([A-Z0-9_]+) do registro ([A-Z0-9]+)"_s, caseless), 2, 1, {}},
  }};
  return rules;
}

}  // namespace

Tone critiqueSeverityTone(const QString& severity) {
  const QString lower = severity.toLower();
  if (lower == u"error"_s || lower == u"erro"_s) return Tone::FixedRed;
  if (lower == u"warning"_s || lower == u"aviso"_s) return Tone::FixedAmber;
  return Tone::FixedBlue;
}

QString critiqueSeverityLabel(const QString& severity) {
  // Derived from the tone, so label and colour cannot disagree; a new severity word needs adding
  // only there.
  const Tone tone = critiqueSeverityTone(severity);
  if (tone == Tone::FixedRed) return u"Erro"_s;
  if (tone == Tone::FixedAmber) return u"Aviso"_s;
  return u"Info"_s;
}

QString critiqueTitle(const SpedCritique& critique) {
  const QString message = critique.message.trimmed();
  for (const TitleRule& rule : titleRules()) {
    const QRegularExpressionMatch match = rule.pattern.match(message);
    if (!match.hasMatch()) continue;
    // "Campo obrigatorio CHV_NFE do registro C100" captures the field first and the record second,
    // giving "Bloco C100, campo CHV_NFE".
    const QString block = u"Bloco "_s + match.captured(rule.recordGroup);
    if (rule.fieldGroup) return block + u", campo "_s + match.captured(rule.fieldGroup);
    // Here "Bloco E110, apuracao gerada" becomes "Bloco E110, apuração em aberto".
    return block + rule.suffix;
  }
  if (critique.severity.toLower() == u"aviso"_s) return u"Aviso do SPED"_s;
  return message.isEmpty() ? u"Critica do SPED"_s : message;
}
