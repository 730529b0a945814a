/*
 * Pins the gate's decision and its missing-items list with one table of setups, then checks how
 * `chooseBody` picks between the gate and the requested view. Each table row feeds the same facts
 * to both gate functions, so a change that moves one without the other shows up. Two small
 * builders supply branches with and without a key.
 */
#include "app/state/session/gate_texts.h"

#include <gtest/gtest.h>

#include "app/state/navigation/body_choice.h"

using namespace Qt::StringLiterals;
using gate_texts::SetupFacts;

namespace {

// Ids count from "1" and one-letter names from A, so six branches run from A to F and the expected
// text can name them in order.
QList<BranchConfig> branchesWithoutKey(int count) {
  QList<BranchConfig> branches;
  for (int i = 0; i < count; ++i) {
    BranchConfig branch;
    branch.id = QString::number(i + 1);
    branch.name = QString(QChar(u'A' + i));
    branch.enabled = true;
    // Blanks rather than an empty alias: the rows without a key expect whitespace to count as no
    // key.
    branch.tokenAlias = u"  "_s;
    branches << branch;
  }
  return branches;
}

BranchConfig keyedBranch() {
  BranchConfig branch;
  branch.id = u"9"_s;
  branch.name = u"Matriz"_s;
  branch.enabled = true;
  branch.tokenAlias = u"chave"_s;
  return branch;
}

}  // namespace

TEST(GateTexts, MissingItemsAndIssues) {
  struct Case {
    const char* what;
    SetupFacts facts;
    bool issues;
    QStringList items;
  };
  // Has no key either, but being disabled it must not be reported; it sits beside the keyed branch
  // in one row.
  BranchConfig disabled = branchesWithoutKey(1)[0];
  disabled.enabled = false;
  // In the row with a complete login, no validation and no branch the two results differ: no issue
  // is raised, yet the list still asks for the validation.
  const Case cases[] = {
      {"no login", {u" "_s, {}, false, {}}, true, {u"Usuario do Trelmo."_s, u"Senha do Trelmo."_s}},
      {"login not validated, no branch",
       {u"op"_s, u"x"_s, false, {}},
       false,
       {u"Validar acesso ao Trelmo usando C:\\Trelmoc\\Trelmo\\conexao.xml."_s}},
      {"validated, no branch",
       {u"op"_s, u"x"_s, true, {}},
       true,
       {u"Carregar filiais reais do Trelmo."_s}},
      {"six without key",
       {u"op"_s, u"x"_s, true, branchesWithoutKey(6)},
       true,
       {u"Chave Brivex das filiais habilitadas: A, B, C, D e mais 2."_s}},
      {"four without key",
       {u"op"_s, u"x"_s, true, branchesWithoutKey(4)},
       true,
       {u"Chave Brivex das filiais habilitadas: A, B, C, D."_s}},
      {"one without key",
       {u"op"_s, u"x"_s, false, branchesWithoutKey(1)},
       true,
       {u"Chave Brivex das filiais habilitadas: A."_s}},
      {"failed validation, keyed branch",
       {u"op"_s, u"x"_s, false, {keyedBranch(), disabled}},
       false,
       {}},
      {"validated and complete", {u"op"_s, u"x"_s, true, {keyedBranch()}}, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gate_texts::hasStartupSetupIssues(c.facts), c.issues) << c.what;
    EXPECT_EQ(gate_texts::startupSetupMissingItems(c.facts), c.items) << c.what;
  }
}

// A true first argument lifts the gate, and a true second one asks for it. The requested view
// stays in the result even while the gate covers it.
TEST(GateTexts, TheGateCoversEveryViewButTheSettingsUntilDismissed) {
  EXPECT_EQ(chooseBody(false, true, MonitorView::Products),
            (BodyChoice{true, MonitorView::Products}));
  EXPECT_EQ(chooseBody(false, true, MonitorView::Dashboard).gate, true);
  EXPECT_EQ(chooseBody(false, true, MonitorView::Settings),
            (BodyChoice{false, MonitorView::Settings}));
  EXPECT_EQ(chooseBody(true, true, MonitorView::Products),
            (BodyChoice{false, MonitorView::Products}));
  EXPECT_EQ(chooseBody(false, false, MonitorView::Events),
            (BodyChoice{false, MonitorView::Events}));
}
