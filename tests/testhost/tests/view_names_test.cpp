/*
 * Checks viewNamed against a table of texts and expected results: the ten accepted names with
 * their views, then near misses that must give nothing.
 */
#include <gtest/gtest.h>

#include "tests/testhost/view_names.h"

using namespace Qt::StringLiterals;

TEST(ViewNames, EachNameStandsForItsViewAndNothingElseIsOne) {
  struct Case {
    QString name;
    std::optional<MonitorView> view;
  };
  // "sped" begins two real names and "fiscal-documents-x" extends one, so matching by prefix in
  // either direction would fail here. The null QString stands for empty input.
  const Case cases[] = {
      {u"dashboard"_s, MonitorView::Dashboard},
      {u"products"_s, MonitorView::Products},
      {u"pricing"_s, MonitorView::Pricing},
      {u"fiscal-entry"_s, MonitorView::FiscalEntry},
      {u"fiscal-documents"_s, MonitorView::FiscalDocuments},
      {u"sped-icms-ipi"_s, MonitorView::SpedIcmsIpi},
      {u"sped-contribuicoes"_s, MonitorView::SpedContribuicoes},
      {u"branches"_s, MonitorView::Branches},
      {u"events"_s, MonitorView::Events},
      {u"settings"_s, MonitorView::Settings},
      // Only the exact spelling: no other case, blanks, the enum's own names or a prefix.
      {u"Dashboard"_s, std::nullopt},
      {u" products"_s, std::nullopt},
      {u"products "_s, std::nullopt},
      {u"fiscalEntry"_s, std::nullopt},
      {u"fiscal_entry"_s, std::nullopt},
      {u"sped"_s, std::nullopt},
      {u"fiscal-documents-x"_s, std::nullopt},
      {QString(), std::nullopt},
  };
  // Comparing optionals catches both a wrong view and a view returned where none is expected.
  for (const Case& c : cases) EXPECT_EQ(viewNamed(c.name), c.view) << c.name.toStdString();
}
