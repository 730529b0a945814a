#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/helpers/tone.h"

// The queue's workflow statuses and tax rule modes: which statuses keep an invoice in the queue,
// which read as a tax rule problem, their labels and colour roles. Values compare exactly.

// The status filter's choice for every invoice of the queue.
inline constexpr QStringView kAllQueueStatuses = u"all";
// The filter's choices in their order: every invoice, then one status each.
const QStringList& fiscalEntryFilterChoices();

// The tax rule modes, as the backend names them, and all three in their order.
inline constexpr QStringView kXmlTaxRuleMode = u"xml";
inline constexpr QStringView kProductSuppliersTaxRuleMode = u"product_suppliers";
inline constexpr QStringView kProductAllTaxRuleMode = u"product_all";
const QStringList& fiscalTaxRuleModes();

// The seven statuses that keep an invoice in the queue (raw workflowStatus).
bool isFiscalEntryQueueStatus(const FiscalEntryDocument& document);

// "waiting_tax_rule", or "waiting_operation_link" whose reason names a missing ICMS or product
// tax rule.
bool isFiscalEntryTaxRuleIssue(const FiscalEntryDocument& document);

// The status the filter, the counts and the tile go by: "waiting_tax_rule" for a tax rule issue,
// else the workflowStatus.
QString effectiveFiscalEntryStatus(const FiscalEntryDocument& document);

// The status's label ("Pendentes" for the filter value "all"); an unknown value reads as itself.
QString fiscalEntryStatusLabel(const QString& status);
Tone fiscalEntryStatusTone(const QString& status);

// "product_all" and "product_suppliers" as they are; anything else is "xml".
QString normalizedTaxRuleMode(const QString& mode);
QString fiscalTaxRuleModeLabel(const QString& mode);
