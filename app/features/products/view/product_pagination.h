#pragma once

#include <QString>
#include <functional>

#include "app/helpers/list_page.h"

class ListPager;
class QWidget;

// The catalogue's page `shownPage` of `total` products; the catalogue counts its pages from 0.
ListPage productListPage(qint64 shownPage, qint64 total);
// "{first}-{last} de {total} produtos" for a page of 50, "0-0 de 0 produtos" when empty.
QString productRangeText(const ListPage& page);

// The bar under the products table, 40 high: the range shown on the left, the previous and next
// page buttons around "Pagina {n} de {count}" on the right. `goToPage` takes the catalogue's
// page, from 0.
ListPager* newProductPagination(std::function<void(qint64 page)> goToPage,
                                QWidget* parent = nullptr);
