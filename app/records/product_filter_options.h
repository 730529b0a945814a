#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/records/product_filter_option.h"

// The mercadological filters' choices, each list as the backend gave it (a level is not
// narrowed by the choice above it); options without an id cannot be chosen and are left out.
struct ProductFilterOptionsData {
  QList<ProductFilterOption> groups;
  QList<ProductFilterOption> subgroups;
  QList<ProductFilterOption> departments;
  QList<ProductFilterOption> sections;

  static ProductFilterOptionsData fromJson(const nlohmann::ordered_json& object);
};
