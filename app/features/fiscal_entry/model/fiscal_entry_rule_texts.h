#pragma once

#include <QList>
#include <QString>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/records/branch_config.h"

// What the operation rules card writes about an ERP operation and a saved rule. Pure.

// Code, " - ", the description trimmed (or "Operacao " and the code), " (", type, ")":
// 12 - Compra para revenda (E).
QString operationOptionLabel(const FiscalEntryOperationOption& option);

// The rule in one line: branch name | recebido CFOP -> entrada CFOP -> operation | mode.
QString ruleChipLabel(const FiscalEntryOperationRule& rule, const QList<BranchConfig>& branches);

// The operation's description and the suppliers, each on its line when not empty.
QString ruleChipDetail(const FiscalEntryOperationRule& rule);

// The collapsed card's line.
QString rulesSummaryLine(bool rulesLoading, qsizetype ruleCount);
