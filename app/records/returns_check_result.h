#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// What the backend answers once it has fetched the tax returns Brivex holds and applied them in
// the ERP. The backend writes its keys with either initial case; each is read upper-case first,
// lower-case when that gives nothing.
struct ReturnsCheckResult {
  // One product the application report names, its fields as text forms (none: absent or null).
  struct Entry {
    std::optional<QString> status;
    std::optional<QString> message;
    std::optional<QString> productCode;

    bool operator==(const Entry&) const = default;
  };

  qint64 returnedItems = 0;
  qint64 productsApplied = 0;
  qint64 productsFailed = 0;
  // The report's object entries in order; empty when the report or its list is of another kind.
  QList<Entry> applicationItems;

  // Never fails: a value that is not an object reads as an object without keys, and an
  // unreadable count as 0.
  static ReturnsCheckResult fromJson(const nlohmann::ordered_json& reply);
};
