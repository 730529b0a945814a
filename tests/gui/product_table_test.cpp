#include <gtest/gtest.h>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/features/products/view/product_pagination.h"
#include "app/features/products/view/product_row_marks.h"
#include "app/features/products/view/product_table.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_style.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace {

ProductIntegration product(int n, bool active = true) {
  ProductIntegration p;
  p.code = QString::number(1000 + n);
  p.description = u"Produto %1"_s.arg(n);
  p.ean = u"789%1"_s.arg(n);
  p.ncm = u"22021000"_s;
  p.barcode = u"789%1"_s.arg(n);
  p.branchId = u"b1"_s;
  p.branch = u"Filial Centro"_s;
  p.activeInTrelmo = active;
  return p;
}

QList<ProductIntegration> products(int count) {
  QList<ProductIntegration> list;
  for (int i = 0; i < count; ++i) list.append(product(i));
  return list;
}

const QSize kFullHd(1920, 1080);

// A themed window holding only the table, at the width the table gets, with what the table
// called back.
struct TableWindow {
  explicit TableWindow(int width = 1400, int height = 600) {
    delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light);
    theme.motion = delmora::Motion::still();
    delmora::ThemeScope::install(window, theme);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    ProductTableActions actions;
    actions.row.showHistory = [this](const ProductIntegration& p) { history.append(p.code); };
    actions.row.toggleSelection = [this](const ProductIntegration& p, bool on) {
      toggled.append({p.code, on});
    };
    actions.row.setBlocked = [this](const ProductIntegration& p, bool on) {
      blocked.append({p.code, on});
    };
    actions.selectAllVisible = [this](bool on) { selectAll.append(on); };
    table = new ProductTable(std::move(actions));
    layout->addWidget(table);
    window.resize(width, height);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void render(QList<ProductIntegration> rows, std::optional<QSize> screen = std::nullopt,
              QSet<QString> selected = {}, QSet<QString> marked = {}, int total = -1) {
    ProductTableInput input;
    input.totalItems = total < 0 ? static_cast<int>(rows.size()) : total;
    input.products = std::move(rows);
    input.screen = screen;
    input.selectedKeys = std::move(selected);
    input.blockedKeys = std::move(marked);
    table->render(std::move(input));
    QCoreApplication::processEvents();
  }
  QWidget window;
  ProductTable* table;
  QStringList history;
  QList<std::pair<QString, bool>> toggled, blocked;
  QList<bool> selectAll;
};

}  // namespace

TEST(ProductTable, IsWideOnlyOnAFullHdScreenThatLeavesTheTable1584) {
  const struct {
    const char* name;
    std::optional<QSize> screen;
    int width;
    bool wide;
  } cases[] = {
      {"full hd, room enough", kFullHd, 1584, true},
      {"full hd, one pixel short", kFullHd, 1583, false},
      {"a larger screen", QSize(2560, 1440), 1700, true},
      {"one pixel narrower screen", QSize(1919, 1080), 1700, false},
      {"one pixel lower screen", QSize(1920, 1079), 1700, false},
      {"an unknown screen", std::nullopt, 1700, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableWindow w(c.width);
    w.render(products(3), c.screen);
    EXPECT_EQ(w.table->wide(), c.wide);
    QStringList headers{u"Produto"_s, u"LC"_s,          u"Ret."_s,   u"Alteracoes"_s,
                        u"Envio"_s,   u"Recebimento"_s, u"Filial"_s, u"Bloq."_s};
    if (c.wide) headers.removeAll(u"Filial"_s);
    EXPECT_EQ(w.table->headerTexts(), headers);
    const ProductTableRow& row = w.table->row(0);
    if (c.wide) {
      EXPECT_GE(row.height(), 104);
      EXPECT_EQ(&row.doNotSendControl(), &row.doNotSendSwitch());
    } else {
      EXPECT_EQ(row.height(), 38);
      EXPECT_EQ(row.cellText(ProductColumn::Branch), u"Filial Centro"_s);
      EXPECT_EQ(&row.doNotSendControl(), &row.doNotSendCheckBox());
    }
    EXPECT_TRUE(row.doNotSendControl().isVisible());
  }
}

TEST(ProductTable, ColumnsFitTheNarrowestTableOfTheirLayout) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    EXPECT_LE(ProductTableLayout::of(wide).contentWidth(), productTableWidth(wide, 0));
  }
}

TEST(ProductTable, WidensWhenItsAreaGrowsAndNeverLaysRowsOutNarrowerThanTheLayout) {
  TableWindow w(1583);
  w.render(products(2), kFullHd);
  ASSERT_FALSE(w.table->wide());
  // Narrower than the compact minimum: the rows keep 1300 and the area scrolls sideways.
  w.window.resize(900, 600);
  QCoreApplication::processEvents();
  EXPECT_GE(w.table->row(0).width(), 1300);
  EXPECT_GT(w.table->horizontalBar().maximum(), 0);
  w.window.resize(1600, 600);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.table->wide());
  EXPECT_GE(w.table->row(0).height(), 104);
  EXPECT_EQ(w.table->headerTexts().contains(u"Filial"_s), false);
}

TEST(ProductTable, ShowsBlanksAsDashesAndTimesOrTheirAbsence) {
  ProductIntegration blank = product(1);
  blank.ean.clear();
  blank.ncm = u"  "_s;
  blank.barcode.clear();
  ProductIntegration dated = product(2);
  dated.sentAt = QDateTime(QDate(2025, 3, 5), QTime(14, 7));
  dated.receivedAt = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
  dated.changes = {u"ICMS 00 -> 60"_s, u"NCM alterado"_s, u"Terceira"_s};
  ProductIntegration pending = product(3);
  pending.userAction = u"Revisar cadastro"_s;
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render({blank, dated, pending}, kFullHd);
    ASSERT_EQ(w.table->wide(), wide);
    const QString codes =
        wide ? u"Codigo 1001 - EAN - - NCM - - Barras -"_s : u"Cod 1001 | EAN - | NCM -"_s;
    EXPECT_EQ(w.table->row(0).cellText(ProductColumn::Product), u"Produto 1\n"_s + codes);
    EXPECT_EQ(w.table->row(0).cellText(ProductColumn::Sent), u"-"_s);
    EXPECT_EQ(w.table->row(0).cellText(ProductColumn::Received), u"Aguardando retorno"_s);
    EXPECT_EQ(w.table->row(1).cellText(ProductColumn::Sent), u"05/03/2025 14:07"_s);
    EXPECT_EQ(w.table->row(1).cellText(ProductColumn::Received), u"06/03/2025 09:30"_s);
    EXPECT_EQ(w.table->row(1).cellText(ProductColumn::Changes),
              wide ? u"- ICMS 00 -> 60\n- NCM alterado"_s : u"ICMS 00 -> 60 | NCM alterado"_s);
    // Only the compact cell falls back on the user action.
    EXPECT_EQ(w.table->row(2).cellText(ProductColumn::Changes),
              wide ? u"Sem alteracoes"_s : u"Revisar cadastro"_s);
    EXPECT_EQ(w.table->row(0).cellText(ProductColumn::Changes), u"Sem alteracoes"_s);
  }
}

TEST(ProductTable, InactiveRowsShowDoNotSendOnAndLockedWhateverTheMarks) {
  const ProductIntegration active = product(1), marked = product(2), inactive = product(3, false),
                           inactiveMarked = product(4, false);
  const QSet<QString> marks{productBlockKey(marked), productBlockKey(inactiveMarked)};
  const struct {
    int row;
    bool on, enabled;
    QString tooltip;
  } expected[] = {
      {0, false, true, u"Enviar normalmente"_s},
      {1, true, true, u"Nao enviar este item"_s},
      {2, true, false, u"Produto inativo no Trelmo"_s},
      {3, true, false, u"Produto inativo no Trelmo"_s},
  };
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render({active, marked, inactive, inactiveMarked}, kFullHd, {}, marks);
    for (const auto& e : expected) {
      SCOPED_TRACE(e.row);
      const ProductTableRow& row = w.table->row(e.row);
      if (wide) {
        EXPECT_EQ(row.doNotSendSwitch().value(), e.on);
        EXPECT_EQ(row.doNotSendSwitch().fieldEnabled(), e.enabled);
      } else {
        EXPECT_EQ(row.doNotSendCheckBox().isChecked(), e.on);
        EXPECT_EQ(row.doNotSendCheckBox().isEnabled(), e.enabled);
      }
      EXPECT_EQ(row.doNotSendControl().parentWidget()->toolTip(), e.tooltip);
      EXPECT_EQ(row.checkBox().isEnabled(), e.enabled);
    }
    EXPECT_NE(w.table->row(2).fill(), w.table->row(0).fill());
  }
}

TEST(ProductTable, HeaderTicksWhenEveryActiveRowIsTickedAndIsOffWithoutActiveRows) {
  const ProductIntegration a = product(1), b = product(2), off = product(3, false);
  const struct {
    const char* name;
    QList<ProductIntegration> rows;
    QSet<QString> ticked;
    bool checked, enabled;
  } cases[] = {
      {"none ticked", {a, b, off}, {}, false, true},
      {"one of two ticked", {a, b, off}, {productBlockKey(a)}, false, true},
      {"all active ticked", {a, b, off}, {productBlockKey(a), productBlockKey(b)}, true, true},
      {"only inactive rows", {off}, {}, false, false},
  };
  TableWindow w;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.render(c.rows, std::nullopt, c.ticked);
    EXPECT_EQ(w.table->headerCheckBox().isChecked(), c.checked);
    EXPECT_EQ(w.table->headerCheckBox().isEnabled(), c.enabled);
  }
  w.render({a, b}, std::nullopt, {productBlockKey(a), productBlockKey(b)});
  QTest::mouseClick(&w.table->headerCheckBox(), Qt::LeftButton);
  EXPECT_EQ(w.selectAll, QList<bool>{false});
}

TEST(ProductTable, ARowClickOpensTheHistoryWhileItsControlsOnlyCallTheirOwn) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render(products(3), kFullHd);
    ProductTableRow& row = w.table->row(1);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() / 3, row.height() / 2));
    EXPECT_EQ(w.history, QStringList{u"1001"_s});
    QTest::mouseClick(&row.checkBox(), Qt::LeftButton);
    EXPECT_EQ(w.toggled, (QList<std::pair<QString, bool>>{{u"1001"_s, true}}));
    QWidget& control = row.doNotSendControl();
    QTest::mouseClick(&control, Qt::LeftButton, {}, QRect(QPoint(), control.size()).center());
    EXPECT_EQ(w.blocked, (QList<std::pair<QString, bool>>{{u"1001"_s, true}}));
    EXPECT_EQ(w.history.size(), 1);
  }
}

// The wait is asked for the widget under the pointer: anywhere in the identity cell it is the
// identity's own, elsewhere the style's usual one.
TEST(ProductTable, TheIdentityTooltipWakesUpAfter350Milliseconds) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "compact");
    TableWindow w(wide ? 1600 : 1400);
    w.render(products(1), kFullHd);
    const ProductTableRow& row = w.table->row(0);
    AppStyle style;
    const auto wakeUp = [&style](const QWidget* widget) {
      return style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget);
    };
    QList<QWidget*> identity = row.identityCell().findChildren<QWidget*>();
    identity.prepend(&row.identityCell());
    for (const QWidget* part : identity)
      EXPECT_EQ(wakeUp(part), 350) << part->metaObject()->className();
    EXPECT_NE(wakeUp(&row.checkBox()), 350);
    EXPECT_NE(wakeUp(&row.doNotSendControl()), 350);
  }
}

TEST(ProductTable, KeepsItsRowsAndScrollPositionsAcrossRendersUntilTheEmptyStateStandsIn) {
  TableWindow w(900, 400);
  w.render(products(50));
  QScrollBar& down = w.table->verticalBar();
  QScrollBar& side = w.table->horizontalBar();
  // Both bars show however far the area is scrolled sideways.
  side.setValue(side.maximum());
  QCoreApplication::processEvents();
  EXPECT_TRUE(down.isVisible());
  EXPECT_TRUE(side.isVisible());
  EXPECT_LE(down.mapTo(&w.window, QPoint(down.width(), 0)).x(), w.window.width());
  ASSERT_GT(down.maximum(), 300);
  ASSERT_GT(side.maximum(), 100);
  side.setValue(0);
  down.setValue(300);
  side.setValue(100);
  ProductTableRow* first = &w.table->row(0);

  QList<ProductIntegration> next = products(50);
  for (ProductIntegration& p : next) p.description += u" (pagina 2)"_s;
  w.render(next);
  EXPECT_EQ(&w.table->row(0), first);
  EXPECT_EQ(w.table->row(0).cellText(ProductColumn::Product).section(u'\n', 0, 0),
            u"Produto 0 (pagina 2)"_s);
  EXPECT_EQ(down.value(), 300);
  EXPECT_EQ(w.table->rowsArea().verticalScrollBar()->value(), 300);  // the rows moved with it
  EXPECT_EQ(side.value(), 100);

  // A page that fits leaves nothing to scroll.
  w.window.resize(900, 2600);
  w.render(products(3));
  EXPECT_EQ(down.maximum(), 0);
  w.window.resize(900, 400);
  w.render({}, std::nullopt, {}, {}, 120);
  EXPECT_TRUE(w.table->showsEmptyState());
  EXPECT_EQ(w.table->emptyStateText(), u"Nenhum produto nesta pagina."_s);
  w.render({}, std::nullopt, {}, {}, 0);
  EXPECT_EQ(w.table->emptyStateText(),
            u"Nenhum produto encontrado para os filtros selecionados."_s);
  w.render(products(50));
  EXPECT_FALSE(w.table->showsEmptyState());
  EXPECT_EQ(down.value(), 0);
  EXPECT_EQ(side.value(), 0);
}

TEST(ProductPagination, ShowsTheRangeAndOffersOnlyThePagesThatExist) {
  const struct {
    qint64 total, page, pageCount;
    QString range, pageText;
    bool previous, next;
  } cases[] = {
      {120, 0, 3, u"1-50 de 120 produtos"_s, u"Pagina 1 de 3"_s, false, true},
      {120, 1, 3, u"51-100 de 120 produtos"_s, u"Pagina 2 de 3"_s, true, true},
      {120, 2, 3, u"101-120 de 120 produtos"_s, u"Pagina 3 de 3"_s, true, false},
      {0, 0, 1, u"0-0 de 0 produtos"_s, u"Pagina 1 de 1"_s, false, false},
  };
  TableWindow w;
  QList<qint64> pages;
  auto* bar = new ProductPagination([&pages](qint64 page) { pages.append(page); });
  w.window.layout()->addWidget(bar);
  QCoreApplication::processEvents();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    bar->render(c.total, c.page, c.pageCount);
    EXPECT_EQ(bar->rangeText(), c.range);
    EXPECT_EQ(bar->pageText(), c.pageText);
    EXPECT_EQ(bar->previous().actionable(), c.previous);
    EXPECT_EQ(bar->next().actionable(), c.next);
  }
  bar->render(120, 1, 3);
  QTest::mouseClick(&bar->next(), Qt::LeftButton);
  QTest::mouseClick(&bar->previous(), Qt::LeftButton);
  EXPECT_EQ(pages, (QList<qint64>{2, 0}));
}
