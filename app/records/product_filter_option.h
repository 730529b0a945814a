#pragma once

#include <QString>

// One choice of a mercadological filter (group, subgroup, department or section) as the
// backend lists it.
struct ProductFilterOption {
  QString id;
  QString description;
  bool operator==(const ProductFilterOption&) const = default;
};
