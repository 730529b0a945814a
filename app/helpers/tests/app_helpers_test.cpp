/*
 * Checks CNPJ and text formatting, ASCII digit filtering, and the lookup, selection and display
 * name of branches. The cases are independent and share no state. A small builder makes a
 * BranchConfig from the fields a case cares about, and the branch lookups then run over a short
 * list with one id listed twice.
 */
#include <gtest/gtest.h>

#include "app/helpers/app_helpers.h"

using namespace Qt::StringLiterals;

namespace {

BranchConfig branch(QString id, QString name, QString tradeName = {}, QString legalName = {}) {
  BranchConfig b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.tradeName = std::move(tradeName);
  b.legalName = std::move(legalName);
  return b;
}

}  // namespace

TEST(AppHelpers, FormatCnpj) {
  EXPECT_EQ(formatCnpj(u"12345678000195"_s), u"12.345.678/0001-95"_s);
  EXPECT_EQ(formatCnpj(u"12.345.678/0001-95"_s), u"12.345.678/0001-95"_s);
  // Thirteen digits are one short of a CNPJ, so the text comes back as it was; the next check
  // shows that even its blanks stay.
  EXPECT_EQ(formatCnpj(u"1234567800019"_s), u"1234567800019"_s);
  EXPECT_EQ(formatCnpj(u" 123 "_s), u" 123 "_s);
  EXPECT_EQ(formatCnpj(QString()), u"-"_s);
  EXPECT_EQ(formatCnpj(u"CNPJ 12345678000195"_s), u"12.345.678/0001-95"_s);
  EXPECT_EQ(formatCnpj(u"١٢٣٤٥٦٧٨٠٠٠١٩٥"_s), u"١٢٣٤٥٦٧٨٠٠٠١٩٥"_s);  // only 0 to 9 count
}

TEST(AppHelpers, ShortenAndDash) {
  // Trimming comes before measuring: "abc" has three units against a limit of 2, so two are kept
  // and the dots are added on top of the limit.
  EXPECT_EQ(shorten(u"  abc  "_s, 2), u"ab..."_s);
  EXPECT_EQ(shorten(u"abc"_s, 3), u"abc"_s);
  EXPECT_EQ(shorten(u"  abc  "_s, 10), u"abc"_s);
  EXPECT_EQ(shorten(QString(), 0), QString());
  EXPECT_EQ(emptyAsDash(u"   "_s), u"-"_s);
  EXPECT_EQ(emptyAsDash(u" x "_s), u"x"_s);
}

TEST(AppHelpers, Branches) {
  const QList<BranchConfig> branches{branch(u"1"_s, u"Centro"_s), branch(u"2"_s, u"Norte"_s),
                                     branch(u"2"_s, u"Outra"_s)};
  // Stops the case on a null result, which the next check dereferences. Id 2 is listed twice and
  // the first entry, Norte, must win.
  ASSERT_TRUE(branchById(branches, u"2"_s));
  EXPECT_EQ(branchById(branches, u"2"_s)->name, u"Norte"_s);
  EXPECT_EQ(branchById(branches, u" 2"_s), nullptr);
  EXPECT_EQ(validBranchSelection(branches, u"all"_s), u"all"_s);
  EXPECT_EQ(validBranchSelection(branches, u"1"_s), u"1"_s);
  EXPECT_EQ(validBranchSelection(branches, u"9"_s), u"all"_s);
  EXPECT_EQ(validBranchSelection({}, u"1"_s), u"all"_s);

  // The trade name goes first, then the name, then the legal name; each is trimmed, and a blank
  // one is passed over.
  EXPECT_EQ(branchDisplayName(branch(u"1"_s, u" Nome "_s, u" Fantasia "_s, u"Razao"_s)),
            u"Fantasia"_s);
  EXPECT_EQ(branchDisplayName(branch(u"1"_s, u" Nome "_s, u"   "_s, u"Razao"_s)), u"Nome"_s);
  EXPECT_EQ(branchDisplayName(branch(u"1"_s, QString(), u"   "_s, u"  Razao Ltda "_s)),
            u"Razao Ltda"_s);
  EXPECT_EQ(branchDisplayName(branch(u"1"_s, QString())), QString());
}

// Only 0 to 9 are digits: a number in another script is neither kept nor taken for one.
TEST(AppHelpers, DigitsAreTheAsciiOnes) {
  const struct {
    QString text;
    QString digits;
    bool allDigits;
  } cases[] = {
      {QString(), QString(), true},
      {u"0123456789"_s, u"0123456789"_s, true},
      {u"12.345-6"_s, u"123456"_s, false},
      {u"+5"_s, u"5"_s, false},
      {u" 5"_s, u"5"_s, false},
      {u"\u0665\u0666"_s, QString(), false},  // Arabic-Indic five and six
      {u"\uFF15"_s, QString(), false},        // a full-width five
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(onlyDigits(c.text), c.digits);
    EXPECT_EQ(isAllDigits(c.text), c.allDigits);
  }
}
