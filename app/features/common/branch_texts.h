#pragma once

#include <QDateTime>
#include <QString>

#include "app/records/branch_config.h"

// The short texts the branch cards show of a branch.

// "Chave Brivex pendente" while the branch has no Brivex key, whatever its health; otherwise the
// health's word: "Em dia", "Atenção" or "Parado".
QString branchStatusText(const BranchConfig& branch);

// "Chave cadastrada" or "Chave pendente"; a key of blanks counts as none.
QString branchKeyStatusLabel(const BranchConfig& branch);

// "<n> documentos" and "<n> itens para olhar": the branch's pending documents and divergences.
QString branchDocumentsText(const BranchConfig& branch);
QString branchItemsText(const BranchConfig& branch);
// Both, as the status card shows them: "<n> documentos, <n> itens para olhar".
QString branchPendingText(const BranchConfig& branch);

// The company a branch belongs to: its legal name (its name when that is blank), " - " and the
// formatted CNPJ; the CNPJ alone when both names are blank.
QString branchCompanyDetail(const BranchConfig& branch);

// "<n> docs - <when it was last in contact>": the side panel's line under a branch's company.
QString branchDocsLine(const BranchConfig& branch, const QDateTime& now);
