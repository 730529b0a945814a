/*
 * Translates between the catalogue's pages, counted from 0, and the pager's, counted from 1, and
 * words the pager's texts. Both directions of that shift live here, so callers use catalogue pages
 * throughout.
 */
#include "app/features/products/view/product_pagination.h"

#include "app/features/products/model/product_requests.h"
#include "app/widgets/lists/list_pager.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

ListPage productListPage(qint64 shownPage, qint64 total) {
  // Catalogue page 0 becomes page 1 for display.
  return {.page = shownPage + 1, .size = kProductPageSize, .total = total};
}

QString productRangeText(const ListPage& page) {
  return u"%1-%2 de %3 produtos"_s.arg(page.first()).arg(page.last()).arg(page.total);
}

ListPager* newProductPagination(std::function<void(qint64)> goToPage, QWidget* parent) {
  PagerLook look;
  look.range = look.page = [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(600), paletteAt(w).textSecondary};
  };
  auto* pager = new ListPager(
      {productRangeText,
       [](const ListPage& page) { return u"Pagina %1 de %2"_s.arg(page.page).arg(page.count()); }},
      look, movesAtOnce([goToPage = std::move(goToPage)](qint64 page) { goToPage(page - 1); }),
      parent);
  pager->setFixedHeight(40);
  // Renders an empty list at once, so the bar has its texts before the first data arrives.
  const ListPage none = productListPage(0, 0);
  pager->render(none, none.hasPrevious(), none.hasNext());
  return pager;
}
