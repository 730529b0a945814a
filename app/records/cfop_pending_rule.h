#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// Built from one object of the backend's pending rules list; never fails: a missing or oddly
// typed value gives the field's default.
// A CFOP rule the backend found missing while applying Brivex returns.
struct CfopPendingRule {
  QString branchId;
  QString branchName;
  QString operation = QStringLiteral("V");
  QStringList csts;
  qint64 products = 0;
  qint64 returns = 0;
  QString reason;
  QStringList sampleProducts;

  static CfopPendingRule fromJson(const nlohmann::ordered_json& object);
};
