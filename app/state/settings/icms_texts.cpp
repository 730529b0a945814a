/*
 * Supplies the starting JSON texts for the two ICMS editors, which SettingsForm::createTexts puts
 * into its text models. The two differ in shape: the CFOP rules sit in an object under
 * "agrupamentos", while the equivalences are a bare array. Both are editor texts, so their line
 * breaks and spacing are what the operator sees.
 */
#include "app/state/settings/icms_texts.h"

// Each rule or pair on a line of its own, compact inside, with a final line break.

const QString& defaultIcmsCfopRulesText() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Every operation has two entries, one for CSTs 000, 020, 040, 050 and 090 and one for
  // 060, 051, 010 and 030. Within an entry the interstate code is the in-state code plus 1000, as
  // in 1102 and 2102 or 5405 and 6405.
  static const QString text = QStringLiteral(R"({
  "agrupamentos": [
    {"TIPO":"C","cfop":{"cfop_estadual":"1102","cfop_interestadual":"2102"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"C","cfop":{"cfop_estadual":"1403","cfop_interestadual":"2403"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"E","cfop":{"cfop_estadual":"1102","cfop_interestadual":"2102"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"E","cfop":{"cfop_estadual":"1403","cfop_interestadual":"2403"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"V","cfop":{"cfop_estadual":"5102","cfop_interestadual":"6102"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"V","cfop":{"cfop_estadual":"5405","cfop_interestadual":"6405"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"S","cfop":{"cfop_estadual":"5102","cfop_interestadual":"6102"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"S","cfop":{"cfop_estadual":"5405","cfop_interestadual":"6405"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"T","cfop":{"cfop_estadual":"1152","cfop_interestadual":"2152"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"T","cfop":{"cfop_estadual":"1409","cfop_interestadual":"2409"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"A","cfop":{"cfop_estadual":"5152","cfop_interestadual":"6152"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"A","cfop":{"cfop_estadual":"5409","cfop_interestadual":"6409"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"D","cfop":{"cfop_estadual":"1202","cfop_interestadual":"2202"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"D","cfop":{"cfop_estadual":"1411","cfop_interestadual":"2411"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]},
    {"TIPO":"L","cfop":{"cfop_estadual":"5202","cfop_interestadual":"6202"},"CSTs":[{"CST":"000"},{"CST":"020"},{"CST":"040"},{"CST":"050"},{"CST":"090"}]},
    {"TIPO":"L","cfop":{"cfop_estadual":"5411","cfop_interestadual":"6411"},"CSTs":[{"CST":"060"},{"CST":"051"},{"CST":"010"},{"CST":"030"}]}
  ]
}
)");
  return text;
}

// Each CST occurs once, but a CSOSN may serve several: 010, 030 and 070 all give 202, so the table
// cannot be read backwards to a single CST. The codes are JSON strings because a number would lose
// the leading zeros.
const QString& defaultIcmsCstCsosnMappingsText() {
  static const QString text = QStringLiteral(R"([
  {"cst":"000","csosn":"102","descricao":"Tributado normal"},
  {"cst":"020","csosn":"102","descricao":"Tributado com reducao"},
  {"cst":"010","csosn":"202","descricao":"Tributado com ST"},
  {"cst":"030","csosn":"202","descricao":"Isento/nao tributado com ST"},
  {"cst":"060","csosn":"500","descricao":"ICMS ST retido anteriormente"},
  {"cst":"070","csosn":"202","descricao":"Reducao com ST"},
  {"cst":"040","csosn":"400","descricao":"Isento"},
  {"cst":"041","csosn":"400","descricao":"Nao tributado"},
  {"cst":"050","csosn":"400","descricao":"Suspensao"},
  {"cst":"051","csosn":"400","descricao":"Diferimento"},
  {"cst":"090","csosn":"900","descricao":"Outras"}
]
)");
  return text;
}
