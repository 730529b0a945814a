/*
 * Writes the Portuguese texts of the operation rules card from records already loaded, keeping no
 * state. Tax modes pass through normalizedTaxRuleMode before they are worded, so the chip agrees
 * with the rest of the screen on unknown modes.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_rule_texts.h"

#include <QStringList>

#include "app/features/fiscal_entry/model/fiscal_entry_status.h"

using namespace Qt::StringLiterals;

QString operationOptionLabel(const FiscalEntryOperationOption& option) {
  const QString code = QString::number(option.code);
  const QString description = option.description.trimmed();
  // Code 12 with a blank description and type E gives "12 - Operacao 12 (E)".
  return code + u" - "_s + (description.isEmpty() ? u"Operacao "_s + code : description) + u" ("_s +
         option.type + u')';
}

QString ruleChipLabel(const FiscalEntryOperationRule& rule, const QList<BranchConfig>& branches) {
  QString branch = rule.branchId;
  // The first branch with the id wins; when none matches, the id itself stays as the name, so a
  // rule still reads before the branches are loaded.
  for (const BranchConfig& listed : branches)
    if (listed.id == rule.branchId) {
      branch = listed.name;
      break;
    }
  // The id goes before the code, and "-" stands for neither. The test is for presence, so a stored
  // 0 is printed as "0".
  const QString operation = rule.trelmoOperationId     ? QString::number(*rule.trelmoOperationId)
                            : rule.trelmoOperationCode ? QString::number(*rule.trelmoOperationCode)
                                                       : u"-"_s;
  const QString mode = normalizedTaxRuleMode(rule.taxRuleMode);
  // An empty or unknown mode was already turned into "xml", so it lands in the last case.
  const QString modeLabel = mode == u"product_all"         ? u"regra do produto: todos"_s
                            : mode == u"product_suppliers" ? u"regra do produto: fornecedores"_s
                                                           : u"tributacao do XML"_s;
  return branch + u" | recebido "_s + rule.mainCfop + u" -> entrada "_s +
         (rule.entryCfop.isEmpty() ? u"sem regra"_s : rule.entryCfop) + u" -> "_s + operation +
         u" | "_s + modeLabel;
}

// With both texts empty the result is an empty string, with no stray line break.
QString ruleChipDetail(const FiscalEntryOperationRule& rule) {
  QStringList parts;
  if (!rule.operationDescription.isEmpty()) parts << rule.operationDescription;
  if (!rule.productRuleSupplierDocuments.isEmpty())
    parts << u"Fornecedores: "_s + rule.productRuleSupplierDocuments;
  return parts.join(u'\n');
}

QString rulesSummaryLine(bool rulesLoading, qsizetype ruleCount) {
  // Loading wins over the count, so a reload does not show the number of rules from before it.
  if (rulesLoading) return u"Carregando regras CFOP cadastradas..."_s;
  if (ruleCount > 0)
    return QString::number(ruleCount) +
           u" vinculo(s) cadastrado(s). Expanda para cadastrar ou editar regras."_s;
  return u"Nenhum vinculo cadastrado ainda."_s;
}
