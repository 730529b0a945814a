/*
 * Checks the status, key and company texts of a branch against tables of inputs and expected
 * wording. Each case fills a fresh BranchConfig with the fields it needs and compares whole
 * strings, so blanks and punctuation count too. A failing case prints its key, or its legal name
 * and CNPJ, to tell which one it was.
 */
#include <gtest/gtest.h>

#include "app/features/common/branch_texts.h"

using namespace Qt::StringLiterals;

namespace {

// The id is the same in each case, so a difference in the texts comes from the alias or the
// health.
BranchConfig branchWithAlias(QString tokenAlias, HealthState health) {
  BranchConfig b;
  b.id = u"1"_s;
  b.tokenAlias = std::move(tokenAlias);
  b.health = health;
  return b;
}

}  // namespace

TEST(BranchTexts, TheMissingKeyComesBeforeTheHealth) {
  // Three blanks count as no key, while " chave " counts as one despite the blanks around it. The
  // Stopped case without a key expects the pending text and not "Parado", which pins that the key
  // is looked at before the health.
  const struct {
    const char16_t* key;
    HealthState health;
    const char16_t* status;
    const char16_t* keyLabel;
  } cases[] = {
      {u"", HealthState::Healthy, u"Chave Brivex pendente", u"Chave pendente"},
      {u"   ", HealthState::Healthy, u"Chave Brivex pendente", u"Chave pendente"},
      {u"", HealthState::Stopped, u"Chave Brivex pendente", u"Chave pendente"},
      {u"chave", HealthState::Healthy, u"Em dia", u"Chave cadastrada"},
      {u" chave ", HealthState::Attention, u"Atenção", u"Chave cadastrada"},
      {u"chave", HealthState::Stopped, u"Parado", u"Chave cadastrada"},
  };
  for (const auto& c : cases) {
    const BranchConfig b = branchWithAlias(QString::fromUtf16(c.key), c.health);
    EXPECT_EQ(branchStatusText(b), QString::fromUtf16(c.status)) << b.tokenAlias.toStdString();
    EXPECT_EQ(branchKeyStatusLabel(b), QString::fromUtf16(c.keyLabel))
        << b.tokenAlias.toStdString();
  }
}

TEST(BranchTexts, TheCompanyDetailTakesTheLegalNameOrTheNameAndTheCnpj) {
  // Fourteen bare digits and an already punctuated CNPJ must give the same text, while the too
  // short "123" passes through as it is. The first case fills both names to show that the legal
  // name wins, and the fifth leaves only the trade name, which must not appear.
  const struct {
    const char16_t *legalName, *name, *tradeName, *cnpj, *detail;
  } cases[] = {
      {u"Delmora Ltda", u"Matriz", u"Centro", u"12345678000195",
       u"Delmora Ltda - 12.345.678/0001-95"},
      {u"  Delmora Ltda  ", u"", u"", u"12.345.678/0001-95", u"Delmora Ltda - 12.345.678/0001-95"},
      // A blank legal name gives way to the name, never to the trade name.
      {u"   ", u" Matriz ", u"Centro", u"12345678000195", u"Matriz - 12.345.678/0001-95"},
      {u"Delmora Ltda", u"Matriz", u"", u"", u"Delmora Ltda - -"},
      {u"", u"", u"Centro", u"12345678000195", u"12.345.678/0001-95"},
      {u"", u"", u"", u"", u"-"},
      {u"Delmora Ltda", u"", u"", u"123", u"Delmora Ltda - 123"},
  };
  for (const auto& c : cases) {
    BranchConfig b;
    b.legalName = QString::fromUtf16(c.legalName);
    b.name = QString::fromUtf16(c.name);
    b.tradeName = QString::fromUtf16(c.tradeName);
    b.cnpj = QString::fromUtf16(c.cnpj);
    EXPECT_EQ(branchCompanyDetail(b), QString::fromUtf16(c.detail))
        << b.legalName.toStdString() << b.cnpj.toStdString();
  }
}
