/*
 * Checks which source wins when branch lists are merged: form text, local list or backend. Inputs
 * give each source a different value, so the merged value itself shows where it came from. The
 * form is filled just where a case needs typed text, since an untouched field and an emptied one
 * must behave differently.
 */
#include <gtest/gtest.h>

#include "app/state/branches/branch_merge.h"
#include "app/state/settings/settings_form.h"

using namespace Qt::StringLiterals;

namespace {

// Enabled is set because a missing key affects health on monitored branches alone.
BranchConfig branchWithToken(QString id, QString name, QString token) {
  BranchConfig b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.tokenAlias = std::move(token);
  b.enabled = true;
  return b;
}

}  // namespace

TEST(BranchMerge, KeysComeFromTheFormThenTheLocalListThenTheBackend) {
  struct Case {
    const char* name;
    std::optional<QString> typed;  // the form's key text, none: no text model
    QString local;
    QString backend;
    QString merged;
  };
  // The second case separates an emptied field from an absent one: the empty text wins and the
  // merged key is empty, although both lists have one.
  const Case cases[] = {
      {"typed wins, trimmed", u" chave-digitada "_s, u"chave-local"_s, u"chave-erp"_s,
       u"chave-digitada"_s},
      {"an empty typed key wins too", u""_s, u"chave-local"_s, u"chave-erp"_s, u""_s},
      {"no text model: the local key", std::nullopt, u"chave-local"_s, u"chave-erp"_s,
       u"chave-local"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsForm form;
    if (c.typed) form.branchText(BranchField::Token, u"1"_s).setText(*c.typed);
    const auto merged =
        mergeBranchTokens({branchWithToken(u"1"_s, u"ERP"_s, c.backend)},
                          {branchWithToken(u"1"_s, u"Local"_s, c.local)}, form, false);
    // Asserted rather than expected, because the lines below index the first element.
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].tokenAlias, c.merged);
    // The ERP's data wins unless asked to keep the local one.
    EXPECT_EQ(merged[0].name, u"ERP"_s);
  }
}

TEST(BranchMerge, ABackendOnlyBranchKeepsItsKeyAndAMonitoredOneWithoutKeyNeedsAttention) {
  SettingsForm form;
  BranchConfig fresh = branchWithToken(u"2"_s, u"Nova"_s, u"chave-2"_s);
  fresh.health = HealthState::Healthy;
  BranchConfig keyless = branchWithToken(u"3"_s, u"Sem chave"_s, {});
  keyless.health = HealthState::Healthy;
  // Copied from the keyless branch and then switched off, so the switch is what explains why it
  // stays healthy while its twin needs attention.
  BranchConfig off = keyless;
  off.id = u"4"_s;
  off.enabled = false;
  // The local list is empty although preserving is asked for, so names and keys have to come from
  // the backend.
  const auto merged = mergeBranchTokens({fresh, keyless, off}, {}, form, true);
  ASSERT_EQ(merged.size(), 3);
  EXPECT_EQ(merged[0].tokenAlias, u"chave-2"_s);
  EXPECT_EQ(merged[0].health, HealthState::Healthy);
  EXPECT_EQ(merged[1].health, HealthState::Attention);
  EXPECT_EQ(merged[2].health, HealthState::Healthy);
}

TEST(BranchMerge, PreservingKeepsTheLocalIdentityAndTheTypedAddress) {
  SettingsForm form;
  BranchConfig local = branchWithToken(u"1"_s, u"Matriz Local"_s, u"k"_s);
  local.cnpj = u"11222333000181"_s;
  local.street = u"Rua Velha"_s;
  // The street has three candidates: typed "Rua Nova", local "Rua Velha" and an empty backend
  // value. The typed one wins, trimmed, while name and CNPJ come from the local branch.
  form.branchText(BranchField::Street, u"1"_s).setText(u" Rua Nova "_s);
  BranchConfig backend = branchWithToken(u"1"_s, u"Matriz ERP"_s, u"k"_s);
  backend.cnpj = u"99888777000166"_s;
  const auto merged = mergeBranchTokens({backend}, {local}, form, true);
  ASSERT_EQ(merged.size(), 1);
  EXPECT_EQ(merged[0].name, u"Matriz Local"_s);
  EXPECT_EQ(merged[0].cnpj, u"11222333000181"_s);
  EXPECT_EQ(merged[0].street, u"Rua Nova"_s);
}
