/*
 * Keeps the view names in one table that both functions read, so the names accepted and the names
 * listed can't drift apart.
 */
#include "tests/testhost/view_names.h"

#include <QStringList>

const std::array<NamedView, 10>& namedViews() {
  // The size is fixed at 10, here and in the header. Raising it without adding a row would leave
  // an entry with an empty name, which viewNamed would match to empty text.
  static const std::array<NamedView, 10> views{{
      {u"dashboard", MonitorView::Dashboard},
      {u"products", MonitorView::Products},
      {u"pricing", MonitorView::Pricing},
      {u"fiscal-entry", MonitorView::FiscalEntry},
      {u"fiscal-documents", MonitorView::FiscalDocuments},
      {u"sped-icms-ipi", MonitorView::SpedIcmsIpi},
      {u"sped-contribuicoes", MonitorView::SpedContribuicoes},
      {u"branches", MonitorView::Branches},
      {u"events", MonitorView::Events},
      {u"settings", MonitorView::Settings},
  }};
  return views;
}

std::optional<MonitorView> viewNamed(QStringView name) {
  for (const NamedView& named : namedViews())
    if (named.name == name) return named.view;
  return std::nullopt;
}

QString viewNameList() {
  QStringList names;
  for (const NamedView& named : namedViews()) names.append(named.name.toString());
  return names.join(QStringLiteral(", "));
}
