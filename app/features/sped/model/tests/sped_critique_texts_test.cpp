/*
 * Runs two tables of cases through the critique text functions and the blocking rule. The first
 * table checks label, tone and blocking side by side for each severity, so that what the user sees
 * as "Erro" is exactly what stops an export. The second feeds severity and message to
 * critiqueTitle and compares the title.
 */
#include <gtest/gtest.h>

#include "app/features/sped/model/sped_critique_texts.h"

// How a critique's severity reads (label, kind, whether it blocks) and how its title is found in
// its message.

using namespace Qt::StringLiterals;

TEST(SpedCritiqueTexts, SeveritiesAreComparedLowerCasedAndNothingElse) {
  struct Case {
    QString severity;
    QString label;
    Tone tone;
    bool blocks;
  };
  // Any value that is not known, "critical" and an empty text included, reads as "Info" and does
  // not block.
  const Case cases[] = {
      {u"error"_s, u"Erro"_s, Tone::FixedRed, true},
      {u"Error"_s, u"Erro"_s, Tone::FixedRed, true},
      {u"ERRO"_s, u"Erro"_s, Tone::FixedRed, true},
      {u"warning"_s, u"Aviso"_s, Tone::FixedAmber, false},
      {u"AVISO"_s, u"Aviso"_s, Tone::FixedAmber, false},
      {u"info"_s, u"Info"_s, Tone::FixedBlue, false},
      {u"critical"_s, u"Info"_s, Tone::FixedBlue, false},
      {QString(), u"Info"_s, Tone::FixedBlue, false},
      // Not trimmed: a padded severity is another value.
      {u" error"_s, u"Info"_s, Tone::FixedBlue, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(critiqueSeverityLabel(c.severity), c.label) << c.severity.toStdString();
    EXPECT_EQ(critiqueSeverityTone(c.severity), c.tone) << c.severity.toStdString();
    EXPECT_EQ(isBlockingCritiqueSeverity(c.severity), c.blocks) << c.severity.toStdString();
  }
}

TEST(SpedCritiqueTexts, TitlesComeFromTheFirstMessageFormFound) {
  struct Case {
    const char* what;
    QString severity;
    QString message;
    QString title;
  };
  // The messages come without accents while some titles carry them, so the titles are fixed texts
  // and not cut out of the message; only the codes are copied. Where no form matches, "aviso" and
  // "warning" part ways although both are labelled "Aviso": the first gives a fixed title, the
  // second the trimmed message.
  const Case cases[] = {
      {"a required field", u"error"_s, u"Campo obrigatorio CNPJ do registro 0000 ausente."_s,
       u"Bloco 0000, campo CNPJ"_s},
      {"lower-case codes, kept as written", u"error"_s,
       u"  campo obrigatorio cod_part do registro c100 vazio"_s, u"Bloco c100, campo cod_part"_s},
      {"a field the service did not bring", u"warning"_s,
       u"O ERP nao trouxe VL_ICMS para o registro C190."_s, u"Bloco C190, campo VL_ICMS"_s},
      {"an incomplete apuracao", u"error"_s, u"Bloco E, apuracao ICMS incompleta no periodo."_s,
       u"Bloco E, apuração ICMS incompleta"_s},
      {"an apuracao left open", u"aviso"_s, u"Bloco E, apuracao gerada sem fechamento."_s,
       u"Bloco E, apuração em aberto"_s},
      {"the apuracao's period", u"info"_s, u"Bloco E, periodo da apuracao divergente."_s,
       u"Bloco E, período de apuração"_s},
      {"the general field form", u"error"_s, u"Campo DT_DOC do registro C100 invalido."_s,
       u"Bloco C100, campo DT_DOC"_s},
      {"the required form wins over the general one", u"error"_s,
       u"Campo obrigatorio NUM_DOC do registro C100; Campo SER do registro C100"_s,
       u"Bloco C100, campo NUM_DOC"_s},
      {"no form, an aviso", u"Aviso"_s, u"Revise os cadastros."_s, u"Aviso do SPED"_s},
      {"no form, a warning keeps its message", u"warning"_s, u"  Revise os cadastros. "_s,
       u"Revise os cadastros."_s},
      {"no form, info", u"info"_s, u"Item sem NCM informado."_s, u"Item sem NCM informado."_s},
      {"an empty message", u"info"_s, u"   "_s, u"Critica do SPED"_s},
      {"an empty aviso", u"aviso"_s, QString(), u"Aviso do SPED"_s},
  };
  for (const Case& c : cases) {
    // Only severity and message are set, as the expected titles depend on these two alone; id and
    // howToFix stay empty.
    SpedCritique critique;
    critique.severity = c.severity;
    critique.message = c.message;
    // Several cases share a severity, so a failure is named by the case's description.
    EXPECT_EQ(critiqueTitle(critique), c.title) << c.what;
  }
}
