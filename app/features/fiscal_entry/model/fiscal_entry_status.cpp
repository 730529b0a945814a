/*
 * Answers questions about workflow statuses from one constant table and about tax rule modes from
 * three named values. Labels, tones and queue membership come from an exact lookup, with a
 * fallback for values the table lacks. An invoice waiting for an operation link can still count as
 * a tax rule problem, judged by the words of its reason, so its effective status may differ from
 * the raw one.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The views point at string literals, which live as long as the program, so no row owns text.
struct StatusEntry {
  QStringView value;
  bool inQueue;
  QStringView label;
  Tone tone;
};

// The array size must follow the number of rows: a count too high would leave a row with an empty
// value, which an empty status would match.
constexpr std::array<StatusEntry, 9> kStatuses{{
    {u"received", true, u"Recebida", Tone::Warning},
    {u"waiting_operation_link", true, u"Vincular CFOP", Tone::Warning},
    {u"waiting_product_link", true, u"Vincular produto", Tone::Danger},
    {u"waiting_tax_rule", true, u"Revisar ICMS", Tone::Warning},
    {u"rejected", true, u"Rejeitada", Tone::Danger},
    {u"ready", true, u"Pronta", Tone::Success},
    {u"ready_to_launch", true, u"Pronta para lancar", Tone::Success},
    {u"already_registered", false, u"Ja lancada", Tone::Info},
    {u"launched", false, u"Lancada no Trelmo", Tone::Success},
}};

// The pointer leads into the constant table and stays valid; null means an unknown status, so
// callers test it before use.
const StatusEntry* entryOf(const QString& status) {
  for (const StatusEntry& entry : kStatuses)
    if (entry.value == status) return &entry;
  return nullptr;
}

}  // namespace

// Kept apart from kStatuses: a status added to the table does not become a filter choice until it
// is listed here too.
const QStringList& fiscalEntryFilterChoices() {
  static const QStringList choices{kAllQueueStatuses.toString(),
                                   u"waiting_operation_link"_s,
                                   u"waiting_tax_rule"_s,
                                   u"waiting_product_link"_s,
                                   u"rejected"_s,
                                   u"already_registered"_s,
                                   u"ready"_s,
                                   u"ready_to_launch"_s};
  return choices;
}

const QStringList& fiscalTaxRuleModes() {
  static const QStringList modes{kXmlTaxRuleMode.toString(),
                                 kProductSuppliersTaxRuleMode.toString(),
                                 kProductAllTaxRuleMode.toString()};
  return modes;
}

// Goes by the raw status, and an unknown one is not in the queue.
bool isFiscalEntryQueueStatus(const FiscalEntryDocument& document) {
  const StatusEntry* entry = entryOf(document.workflowStatus);
  return entry && entry->inQueue;
}

bool isFiscalEntryTaxRuleIssue(const FiscalEntryDocument& document) {
  if (document.workflowStatus == u"waiting_tax_rule") return true;
  if (document.workflowStatus != u"waiting_operation_link") return false;
  // Lower-cased because the phrases are; the product phrase is listed with and without its accent
  // since the match is literal. "Sem Regra ICMS" on an invoice in waiting_operation_link makes it
  // a tax rule issue.
  const QString reason = document.reason.toLower();
  return reason.contains(u"regra icms") || reason.contains(u"regra tributaria do produto") ||
         reason.contains(u"regra tributária do produto");
}

QString effectiveFiscalEntryStatus(const FiscalEntryDocument& document) {
  return isFiscalEntryTaxRuleIssue(document) ? u"waiting_tax_rule"_s : document.workflowStatus;
}

QString fiscalEntryStatusLabel(const QString& status) {
  // "all" is a filter value with no row in the table, so it is answered before the lookup.
  if (status == kAllQueueStatuses) return u"Pendentes"_s;
  const StatusEntry* entry = entryOf(status);
  return entry ? entry->label.toString() : status;
}

Tone fiscalEntryStatusTone(const QString& status) {
  const StatusEntry* entry = entryOf(status);
  return entry ? entry->tone : Tone::Info;
}

// The comparison is exact, so "Product_All" or a value with a trailing space also becomes "xml".
QString normalizedTaxRuleMode(const QString& mode) {
  if (mode == kProductAllTaxRuleMode || mode == kProductSuppliersTaxRuleMode) return mode;
  return kXmlTaxRuleMode.toString();
}

QString fiscalTaxRuleModeLabel(const QString& mode) {
  const QString normalized = normalizedTaxRuleMode(mode);
  if (normalized == kProductSuppliersTaxRuleMode)
    return u"Usar regra do produto para fornecedores informados"_s;
  if (normalized == kProductAllTaxRuleMode) return u"Usar regra do produto para todos"_s;
  return u"Usar tributacao do XML"_s;
}
