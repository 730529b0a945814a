/*
 * Works out, from a snapshot of the login, its validation flag and the branches, whether the
 * start-up gate is needed and which Portuguese lines it shows. The yes/no check and the list are
 * computed separately from the same facts, and both ask `enabledBranchesWithoutToken` about
 * missing keys. Nothing is stored between calls.
 */
#include "app/state/session/gate_texts.h"

using namespace Qt::StringLiterals;

namespace gate_texts {

QList<BranchConfig> enabledBranchesWithoutToken(const QList<BranchConfig>& branches) {
  QList<BranchConfig> withoutToken;
  for (const BranchConfig& branch : branches)
    if (branch.enabled && !hasBrivexKey(branch)) withoutToken << branch;
  return withoutToken;
}

bool hasStartupSetupIssues(const SetupFacts& facts) {
  // The login fields count only until the login is validated; after that, blank fields alone raise
  // no issue.
  if (!facts.trelmoValidated && !facts.hasLocalTrelmoConfig()) return true;
  return !enabledBranchesWithoutToken(facts.branches).isEmpty() ||
         (facts.trelmoValidated && facts.branches.isEmpty());
}

QStringList startupSetupMissingItems(const SetupFacts& facts) {
  QStringList items;
  if (facts.trelmoUser.trimmed().isEmpty()) items << u"Usuario do Trelmo."_s;
  if (facts.trelmoPassword.isEmpty()) items << u"Senha do Trelmo."_s;
  if (!facts.trelmoValidated && facts.hasLocalTrelmoConfig() && facts.branches.isEmpty())
    items << u"Validar acesso ao Trelmo usando C:\\Trelmoc\\Trelmo\\conexao.xml."_s;
  if (const auto withoutToken = enabledBranchesWithoutToken(facts.branches);
      !withoutToken.isEmpty()) {
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, withoutToken.size()); ++i)
      names << withoutToken[i].name;
    QString item = u"Chave Brivex das filiais habilitadas: "_s + names.join(u", "_s);
    // With six branches, four names are listed and 6 - 4 gives "e mais 2"; with exactly four there
    // is no tail.
    if (withoutToken.size() > 4) item += u" e mais "_s + QString::number(withoutToken.size() - 4);
    items << item + u'.';
  }
  if (facts.branches.isEmpty() && facts.trelmoValidated)
    items << u"Carregar filiais reais do Trelmo."_s;
  return items;
}

}  // namespace gate_texts
