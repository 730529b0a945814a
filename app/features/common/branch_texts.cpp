/*
 * Words a branch's fields in Portuguese and keeps no state between calls. The longer texts are put
 * together from the shorter functions, so a word changed in branchDocumentsText changes in
 * branchPendingText too.
 */
#include "app/features/common/branch_texts.h"

#include "app/helpers/date_text.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

QString branchStatusText(const BranchConfig& branch) {
  if (!hasBrivexKey(branch)) return u"Chave Brivex pendente"_s;
  return stateLabel(branch.health);
}

QString branchKeyStatusLabel(const BranchConfig& branch) {
  return hasBrivexKey(branch) ? u"Chave cadastrada"_s : u"Chave pendente"_s;
}

QString branchDocumentsText(const BranchConfig& branch) {
  return QString::number(branch.pendingDocuments) + u" documentos"_s;
}

QString branchItemsText(const BranchConfig& branch) {
  return QString::number(branch.pendingDivergences) + u" itens para olhar"_s;
}

QString branchPendingText(const BranchConfig& branch) {
  return branchDocumentsText(branch) + u", "_s + branchItemsText(branch);
}

// The trimmed name only decides what goes before the CNPJ. A missing CNPJ is formatted as "-", so
// "Delmora Ltda" without one reads "Delmora Ltda - -", and a branch with neither name nor CNPJ
// reads "-".
QString branchCompanyDetail(const BranchConfig& branch) {
  QString name = branch.legalName.trimmed();
  if (name.isEmpty()) name = branch.name.trimmed();
  const QString cnpj = formatCnpj(branch.cnpj);
  return name.isEmpty() ? cnpj : name + u" - "_s + cnpj;
}

// The caller passes the current time, so cards rendered together can measure from the same moment.
QString branchDocsLine(const BranchConfig& branch, const QDateTime& now) {
  return QString::number(branch.pendingDocuments) + u" docs - "_s +
         relativeTime(branch.lastSync, now);
}
