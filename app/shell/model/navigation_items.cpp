/*
 * Holds the fixed table of navigation entries and derives what the shells show from it, the window
 * size and the branch list. An entry's position in the table is the index navigationIndex returns,
 * so reordering the entries moves those indexes.
 */
#include "app/shell/model/navigation_items.h"

using namespace Qt::StringLiterals;

const std::array<NavigationItem, 9>& navigationItems() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::array<NavigationItem, 9> items{{
      {MonitorView::Products, u"inventory_2_outlined", u"inventory_2", u"Produtos"},
      {MonitorView::Pricing, u"sell_outlined", u"sell", u"Pricing"},
      {MonitorView::FiscalEntry, u"receipt_long_outlined", u"receipt_long", u"Escrituracao"},
      {MonitorView::FiscalDocuments, u"description_outlined", u"description",
       u"Documentos fiscais"},
      {MonitorView::SpedIcmsIpi, u"fact_check_outlined", u"fact_check", u"SPED ICMS/IPI"},
      {MonitorView::SpedContribuicoes, u"account_balance_wallet_outlined",
       u"account_balance_wallet", u"EFD Contribuicoes"},
      {MonitorView::Dashboard, u"dashboard_outlined", u"dashboard", u"Painel geral"},
      {MonitorView::Branches, u"store_outlined", u"store", u"Filiais"},
      {MonitorView::Events, u"timeline_outlined", u"timeline", u"Eventos"},
  }};
  return items;
}

QString monitorViewText(MonitorView view) {
  // Indexed by the enum's numeric value: the names must follow MonitorView's order, which differs
  // from that of the navigation table.
  static const std::array<QString, 10> names{
      u"dashboard"_s,       u"products"_s,    u"pricing"_s,           u"fiscalEntry"_s,
      u"fiscalDocuments"_s, u"spedIcmsIpi"_s, u"spedContribuicoes"_s, u"branches"_s,
      u"events"_s,          u"settings"_s};
  return u"MonitorView."_s + names[std::size_t(view)];
}

std::optional<int> navigationIndex(MonitorView view) {
  const auto& items = navigationItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].view == view) return int(i);
  return std::nullopt;
}

bool isDenseViewport(QSize window) {
  return window.width() <= 1280 || window.height() <= 720;
}

ShellKind shellFor(QSize window) {
  // At 1000 x 800 the width makes the window dense, so the limit is 980 and the desktop shell is
  // chosen; 979 x 800 gets the compact one.
  const int desktopFrom = isDenseViewport(window) ? 980 : 1100;
  return window.width() >= desktopFrom ? ShellKind::Desktop : ShellKind::Compact;
}

QString healthyBranchesText(const QList<BranchConfig>& branches) {
  qsizetype healthy = 0;
  for (const BranchConfig& branch : branches)
    if (branch.health == HealthState::Healthy) ++healthy;
  return QString::number(healthy) + u" de "_s + QString::number(branches.size()) +
         u" filiais em dia"_s;
}
