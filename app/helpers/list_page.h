#pragma once

#include <QtGlobal>
#include <algorithm>
#include <optional>

// One page of a paged list, counted from 1: which rows of the whole it shows and how many pages
// the whole makes. `shown` is how many rows the page came with, when its source tells; otherwise
// a page is full, up to the end of the whole.
struct ListPage {
  qint64 page = 1;
  qint64 size = 1;
  qint64 total = 0;
  std::optional<qint64> shown = std::nullopt;

  // The first and the last row shown, counted from 1; both 0 when the whole is empty.
  qint64 first() const { return total > 0 ? (page - 1) * size + 1 : 0; }
  qint64 last() const {
    return total > 0 ? std::min(total, first() + shown.value_or(size) - 1) : 0;
  }
  // The pages the whole makes: an empty whole is one empty page.
  qint64 count() const { return total > 0 && size > 0 ? (total + size - 1) / size : 1; }
  bool hasPrevious() const { return page > 1; }
  bool hasNext() const { return page < count(); }
};
