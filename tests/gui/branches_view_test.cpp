/*
 * One table drives the first two tests: each row holds the fields of a BranchConfig and the texts
 * the screens must make of them. The tests put the configs into the fixture's `branches`, wait for
 * the view to render, and only then read it. Company texts from the branch cards, the dashboard's
 * status cards and the side panel's tile are brought into one shape, so the same expectations run
 * over all three. The last test uses a single overlong company instead and checks where its lines
 * are cut.
 */
#include <QLabel>

#include "app/features/branches/view/branches_view.h"
#include "app/features/common/view/branch_cards.h"
#include "app/features/common/view/branch_company_text.h"
#include "app/features/dashboard/view/branch_health_panel.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/shell/branch_mini_tile_delegate.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "tests/gui/monitor_views_fixture.h"

// The branches screen and the branch cards and texts the dashboard and the side panel share.

using namespace Qt::StringLiterals;

namespace {

// `lastSync` is counted back from this moment and the tile texts take it as the present, so the
// expected minutes don't follow the real clock.
const QDateTime kNow(QDate(2025, 3, 5), QTime(14, 7));

// The rows of kBranches fill these fields by position, so two swapped strings still compile; keep
// both in the same order.
struct BranchCase {
  const char16_t *tradeName, *name, *legalName, *cnpj, *tokenAlias, *city, *uf;
  HealthState health;
  // What the cards show.
  const char16_t *displayName, *companyDetail, *cityLine, *statusText, *keyLabel;
};

// The rows walk through the fallbacks. An empty trade name gives way to the name, and an empty
// legal name to the display name. In "Delmora Sul Ltda - -" the first dash separates and the
// second stands for the empty CNPJ, while a branch with no company text at all shows a single "-".
// The city line keeps its slash even when both sides are empty. A missing key replaces the status
// text under Attention too.
const BranchCase kBranches[] = {
    {u"Delmora Centro", u"Matriz", u"Delmora Comercio Ltda", u"12345678000195", u"chave",
     u"Sao Paulo", u"SP", HealthState::Healthy, u"Delmora Centro",
     u"Delmora Comercio Ltda - 12.345.678/0001-95", u"Sao Paulo/SP", u"Em dia",
     u"Chave cadastrada"},
    // No key, healthy: the key comes first; a key of blanks is none.
    {u"", u"Filial Norte", u"", u"12345678000276", u"", u"Campinas", u"SP", HealthState::Healthy,
     u"Filial Norte", u"Filial Norte - 12.345.678/0002-76", u"Campinas/SP",
     u"Chave Brivex pendente", u"Chave pendente"},
    {u"", u"Filial Sul", u"Delmora Sul Ltda", u"", u"   ", u"", u"", HealthState::Attention,
     u"Filial Sul", u"Delmora Sul Ltda - -", u"/", u"Chave Brivex pendente", u"Chave pendente"},
    {u"", u"", u"", u"", u"chave", u"Santos", u"", HealthState::Stopped, u"", u"-", u"Santos/",
     u"Parado", u"Chave cadastrada"},
};

// The numbers grow with the index so that no two branches can be mistaken for each other: index 2
// gives id "3", 6 documents, 2 divergences and a last sync 14 minutes before kNow. Index 0 covers
// a count of zero.
BranchConfig branchOf(const BranchCase& c, int index) {
  BranchConfig b;
  b.id = QString::number(index + 1);
  b.tradeName = QString::fromUtf16(c.tradeName);
  b.name = QString::fromUtf16(c.name);
  b.legalName = QString::fromUtf16(c.legalName);
  b.cnpj = QString::fromUtf16(c.cnpj);
  b.tokenAlias = QString::fromUtf16(c.tokenAlias);
  b.city = QString::fromUtf16(c.city);
  b.uf = QString::fromUtf16(c.uf);
  b.health = c.health;
  b.pendingDocuments = 4 + index;
  b.pendingDivergences = index;
  b.lastSync = kNow.addSecs(-(12 + index) * 60);
  return b;
}

// What a card's company texts show, read as a painted tile's are.
struct CompanyShown {
  PaintedClampedText name, detail;
};

// The result is a snapshot of the widget as it stands, so call this once the view has rendered.
PaintedClampedText shownOf(const ClampedText& text) {
  PaintedClampedText shown;
  shown.text = text.text();
  shown.maxLines = text.maxLines();
  shown.look = text.look();
  shown.lines = text.shownLines();
  return shown;
}

CompanyShown companyShown(const BranchCompanyText& company) {
  return {shownOf(company.name()), shownOf(company.detail())};
}

// The list keeps the table's order, which lets the tests match card i with row i.
QList<BranchConfig> caseBranches() {
  QList<BranchConfig> list;
  for (int i = 0; i < int(std::size(kBranches)); ++i) list << branchOf(kBranches[i], i);
  return list;
}

}  // namespace

// GoogleTest builds a new fixture object for each test, and the first test counts on `branches`
// starting empty.
class BranchesViewTest : public MonitorViewsTest {};

TEST_F(BranchesViewTest, WithoutBranchesOnlyTheHeaderAndTheEmptyStateShow) {
  auto* view = show(new BranchesView(app.context, branches), {1200, 800});
  EXPECT_TRUE(view->showsEmptyState());
  EXPECT_TRUE(view->cards().isEmpty());
  const auto* empty = view->findChild<InlineEmptyState*>();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(
      empty->message(),
      u"Nenhuma filial real carregada. As empresas serao exibidas apos a leitura do Trelmo."_s);
  ASSERT_NE(view->findChild<SectionHeader*>(), nullptr);

  // Branches arrive in place and leave again.
  ASSERT_TRUE(renderedAfter(view, [&] { branches.replace(caseBranches()); }));
  EXPECT_FALSE(view->showsEmptyState());
  const auto cards = view->cards();
  EXPECT_EQ(cards.size(), 4);
  ASSERT_TRUE(renderedAfter(view, [&] { branches.replace({}); }));
  EXPECT_TRUE(view->showsEmptyState());
  EXPECT_TRUE(view->cards().isEmpty());
  ASSERT_TRUE(renderedAfter(view, [&] { branches.replace(caseBranches().mid(0, 1)); }));
  // The lists compare by address: the first card must be the same object as before the branches
  // were emptied, not a new one with equal texts.
  EXPECT_EQ(view->cards(), cards.mid(0, 1));
}

TEST_F(BranchesViewTest, EveryCardAndTheSidePanelTileShowTheSameCompanyDetail) {
  auto* view = show(new BranchesView(app.context, branches), {1200, 800});
  ASSERT_TRUE(renderedAfter(view, [&] { branches.replace(caseBranches()); }));
  const auto details = view->cards();
  ASSERT_EQ(details.size(), int(std::size(kBranches)));
  auto* dashboard = new DashboardView(app.context, branches, activity);
  window.layout()->addWidget(dashboard);
  // The branches were set before the dashboard was built, so there is no change to wait for and
  // the test polls for the cards. The count must match the rows of kBranches, since the loop below
  // indexes by row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard->healthPanel().cards().size() == 4; }, 5000));
  const auto statusCards = dashboard->healthPanel().cards();

  for (int i = 0; i < int(std::size(kBranches)); ++i) {
    const BranchCase& c = kBranches[i];
    const BranchConfig b = branchOf(c, i);
    // The width of 100 has no bearing on the checks below, which read the whole text and the line
    // limit, not the cut lines.
    const BranchMiniTileShown tile =
        branchMiniTileShown(branchMiniTileTexts(b, kNow), 100, &window);
    const CompanyShown texts[] = {companyShown(details[i]->companyText()),
                                  {statusCards[i].name, statusCards[i].detail},
                                  {tile.name, tile.detail}};
    // Same order as `texts`: the branch card allows two lines, the status card and the tile one.
    const int nameLines[] = {2, 1, 1}, detailLines[] = {2, 1, 1};
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(texts[t].name.text, QString::fromUtf16(c.displayName)) << i << " " << t;
      EXPECT_EQ(texts[t].detail.text, QString::fromUtf16(c.companyDetail)) << i << " " << t;
      EXPECT_EQ(texts[t].name.maxLines, nameLines[t]) << t;
      EXPECT_EQ(texts[t].detail.maxLines, detailLines[t]) << t;
      EXPECT_EQ(texts[t].detail.look.color, paletteAt(&window).textMuted) << t;
    }
    EXPECT_EQ(details[i]->cityText(), QString::fromUtf16(c.cityLine)) << i;
    EXPECT_EQ(details[i]->badge().state(), c.health) << i;
    // The sums repeat those in branchOf, so change them together. Row 2 expects "14 min atras", "6
    // documentos" and "2 itens para olhar".
    EXPECT_EQ(details[i]->chipTexts(), (QStringList{QString::fromUtf16(c.keyLabel),
                                                    QString::number(12 + i) + u" min atras"_s,
                                                    QString::number(4 + i) + u" documentos"_s,
                                                    QString::number(i) + u" itens para olhar"_s}))
        << i;
    EXPECT_EQ(statusCards[i].statusText, QString::fromUtf16(c.statusText)) << i;
    // The colour follows the health even where the text speaks of the key: row 1 reads "Chave
    // Brivex pendente" in the healthy tone.
    EXPECT_EQ(statusCards[i].statusColor, toneColor(healthStateTone(c.health), &window)) << i;
    EXPECT_EQ(statusCards[i].health, c.health) << i;
    EXPECT_EQ(statusCards[i].countsText, QString::number(4 + i) + u" documentos, "_s +
                                             QString::number(i) + u" itens para olhar"_s)
        << i;
    EXPECT_EQ(statusCards[i].contactText,
              u"Ultimo contato: "_s + QString::number(12 + i) + u" min atras"_s)
        << i;
  }
}

TEST_F(BranchesViewTest, ALongCompanyIsCutAtEachCardsLineLimits) {
  BranchConfig b;
  b.id = u"1"_s;
  b.tradeName =
      u"Supermercado Delmora Centro Expandido Unidade Avenida Principal Numero Um "
      u"da Zona Leste com Estacionamento Coberto e Padaria Propria"_s;
  b.legalName =
      u"Delmora Comercio de Alimentos Bebidas Hortifruti Frios Laticinios Carnes "
      u"Padaria Confeitaria e Utilidades Domesticas Limitada"_s;
  b.cnpj = u"12345678000195"_s;
  b.tokenAlias = u"chave"_s;
  auto* view = show(new BranchesView(app.context, branches), {560, 800});
  ASSERT_TRUE(renderedAfter(view, [&] { branches.replace({b}); }));
  const BranchCompanyText& texts = view->cards()[0]->companyText();
  // The side panel's tile, 200 wide.
  const BranchMiniTileShown tile = branchMiniTileShown(branchMiniTileTexts(b, kNow), 200, &window);
  // Widget and painted text share this form; the font comes along because the expected height
  // depends on it.
  struct Shown {
    QString text;
    QStringList lines;
    int height;
    QFont font;
  };
  const auto ofCard = [](const ClampedText& t) {
    return Shown{t.text(), t.shownLines(), t.height(), t.look().font};
  };
  const auto ofTile = [](const PaintedClampedText& t) {
    return Shown{t.text, t.shownLines(), t.height(), t.look.font};
  };
  const struct {
    Shown text;
    int lines;
  } cases[] = {{ofCard(texts.name()), 2},
               {ofCard(texts.detail()), 2},
               {ofTile(tile.name), 1},
               {ofTile(tile.detail), 1}};
  for (const auto& c : cases) {
    const QStringList& shown = c.text.lines;
    // Stops here on a wrong count, so `back()` below never meets an empty list.
    ASSERT_EQ(shown.size(), c.lines) << c.text.text.toStdString();
    EXPECT_TRUE(shown.back().endsWith(u'…')) << shown.back().toStdString();
    // The height must be exactly the lines shown: at a line spacing of 18, two lines take 36.
    EXPECT_EQ(c.text.height, c.lines * QFontMetrics(c.text.font).lineSpacing());
  }
}
