#pragma once

#include <QByteArray>
#include <QList>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/products/model/product_integration.h"
#include "app/helpers/result.h"

// The counters per condition over the products the filters reach, whatever the tab.
struct ProductSummaryData {
  qint64 total = 0;
  qint64 loadedFromTrelmo = 0;
  qint64 correct = 0;
  qint64 returnReceived = 0;
  qint64 needsUser = 0;
  qint64 waitingBrivex = 0;
  qint64 failed = 0;
  qint64 changedFields = 0;

  // Each counter from the first of its keys that gives an integer, else 0; never fails.
  static ProductSummaryData fromJson(const nlohmann::ordered_json& object);

  // The counter shown on a condition tab (tab 0 counts all).
  qint64 countOfTab(int tab) const;
};

// One page of products with the counters; the paging numbers, when given, must be integers.
struct ProductPageData {
  QList<ProductIntegration> products;
  ProductSummaryData summary;
  qint64 page = 0;
  qint64 totalItems = 0;

  static Result<ProductPageData> fromJson(const nlohmann::ordered_json& object);
};

// The page a reply's body holds, decoded and read: none when the body is no object (the screen
// keeps its page), a failure when it cannot be read. Safe on any thread.
Result<std::optional<ProductPageData>> readProductPage(const QByteArray& body);
