/*
 * Fills a products table and its pagination with made-up rows for a picture. The rows come from a
 * function of their index alone, so the same twelve appear on each run, and remainders of the
 * index spread the variants over them. The table gets its rows, ticks and blocks in one input,
 * while the pagination is rendered separately from the same total of 120.
 */
#include "tests/shots/product_table_sheet.h"

#include <QBoxLayout>

#include "app/features/products/view/product_pagination.h"
#include "app/features/products/view/product_table.h"
#include "app/widgets/lists/list_pager.h"

using namespace Qt::StringLiterals;

namespace {

// Makes row `n` from its index, which must not be negative since it picks array entries by
// remainder. Row 4 is the one without EAN and NCM, and row 5 the one that asks the user for
// something.
ProductIntegration sample(int n) {
  static const QString names[] = {
      u"Refrigerante cola lata 350 ml"_s,
      u"Agua mineral sem gas 1,5 L"_s,
      u"Detergente liquido neutro 500 ml com tampa dosadora e embalagem economica"_s,
      u"Arroz branco tipo 1 5 kg"_s,
      u"Feijao carioca 1 kg"_s,
      u"Cafe torrado e moido 500 g"_s,
      u"Sabao em po 1 kg"_s,
      u"Oleo de soja 900 ml"_s,
      u"Leite UHT integral 1 L"_s,
      u"Biscoito recheado chocolate 140 g"_s,
      u"Papel higienico folha dupla 12 rolos"_s,
      u"Cerveja pilsen long neck 355 ml"_s,
  };
  static const ProductCondition conditions[] = {
      ProductCondition::Correct,   ProductCondition::ReturnReceived,
      ProductCondition::NeedsUser, ProductCondition::WaitingBriv,
      ProductCondition::Failed,    ProductCondition::LoadedFromTrelmo};
  static const QString statuses[] = {u"corrected"_s, u"checked"_s,   u"received"_s,
                                     u"attention"_s, u"no_return"_s, u"pending"_s};
  ProductIntegration p;
  p.code = QString::number(10230 + n * 17);
  p.description = names[n % 12];
  p.ean = n == 4 ? QString() : u"78912345%1"_s.arg(1000 + n);
  p.ncm = n == 4 ? QString() : u"2202100%1"_s.arg(n % 10);
  // Row 4 ends up without a barcode too, although 4 is no multiple of 3, because its EAN is
  // already empty.
  p.barcode = n % 3 == 0 ? QString() : p.ean;
  p.icmsDescription = u"00 - Tributada integralmente"_s;
  p.pisCofinsDescription = n % 4 == 0 ? QString() : u"01 - Aliquota basica"_s;
  p.ibsCbsDescription = u"000 - Tributacao integral"_s;
  p.icmsReturnStatus = statuses[n % 6];
  // The offsets 2 and 4 keep the three taxes of a row on different statuses: row 1 gets checked,
  // attention and pending.
  p.pisCofinsReturnStatus = statuses[(n + 2) % 6];
  p.ibsCbsReturnStatus = statuses[(n + 4) % 6];
  p.branchId = n % 2 ? u"b2"_s : u"b1"_s;
  p.branch = n % 2 ? u"Filial Norte"_s : u"Filial Centro"_s;
  p.activeInTrelmo = n != 3 && n != 8;
  p.lc224Active = n % 3 != 1;
  p.condition = conditions[n % 6];
  // The index moves the hour, so row 11 reads 19:07; from 16 on the hour would no longer be a
  // valid time. Rows 4 and 9 stay unsent, and row 9 still has a received time.
  if (n % 5 != 4) p.sentAt = QDateTime(QDate(2025, 3, 5), QTime(8 + n, 7));
  if (n % 3 == 0) p.receivedAt = QDateTime(QDate(2025, 3, 6), QTime(9, 30 + n));
  if (n % 2 == 0) p.changes = {u"ICMS 00 -> 60"_s, u"NCM 22021000 -> 22029900"_s};
  if (n == 5) p.userAction = u"Revisar tributacao de PIS/COFINS"_s;
  return p;
}

}  // namespace

void addProductTableSample(QBoxLayout& column, QSize screen) {
  auto* table = new ProductTable({});
  column.addWidget(table);
  ProductTableInput input;
  for (int n = 0; n < 12; ++n) input.products.append(sample(n));
  // More than the twelve rows given, so the table shows one page of a longer list. The pagination
  // below repeats this total, and the two must change together.
  input.totalItems = 120;
  input.screen = screen;
  // The keys are computed from the products, so the rows must be appended first.
  input.selectedKeys = {productBlockKey(input.products[0]), productBlockKey(input.products[2])};
  input.blockedKeys = {productBlockKey(input.products[1]), productBlockKey(input.products[6])};
  table->render(std::move(input));
  ListPager* pagination = newProductPagination([](qint64) {});
  column.addWidget(pagination);
  const ListPage page = productListPage(1, 120);
  pagination->render(page, page.hasPrevious(), page.hasNext());
}
