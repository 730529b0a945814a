#pragma once

#include <QString>

#include "app/helpers/list_page.h"

// The record grid's column widths and the pager's texts.

// The width of a field's column and cell, from its name (not its label) lower-cased: names,
// descriptions, addresses and e-mails 220; CNPJs, keys and item and partner codes 190; dates,
// values and quantities 132; "uf", "num" and "ser" 82; anything else 136. The first rule that
// matches decides.
double fieldColumnWidth(const QString& fieldName);

// "0 registro", or "{first}-{last} de {total} registro(s)" for the page.
QString spedPagerRangeText(const ListPage& page);
// "Pagina {page}/{pages}", at least one page.
QString spedPagerPageText(const ListPage& page);
