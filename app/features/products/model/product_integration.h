#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/products/model/product_condition.h"
#include "app/helpers/result.h"

// One monitored product of one branch: what it is, its tax classification now, what Brivex
// answered for each tax subject and when it was sent and answered.
// The return status of a tax topic the backend has not answered yet.
inline constexpr QStringView kNoReturnStatus = u"no_return";

struct ProductIntegration {
  QString code;
  QString description;
  QString ean;
  QString ncm;
  QString barcode;
  QString icmsDescription;
  QString pisCofinsDescription;
  QString ibsCbsDescription;
  QString icmsReturnStatus = kNoReturnStatus.toString();
  QString pisCofinsReturnStatus = kNoReturnStatus.toString();
  QString ibsCbsReturnStatus = kNoReturnStatus.toString();
  QString branchId;
  QString branch;  // the branch's display name
  bool activeInTrelmo = true;
  bool lc224Active = false;
  ProductCondition condition = ProductCondition::LoadedFromTrelmo;
  std::optional<QDateTime> sentAt;  // local time
  std::optional<QDateTime> receivedAt;
  QStringList changes;
  QString userAction;

  // Texts are read as their text form; only the two switches refuse a value of another kind.
  static Result<ProductIntegration> fromJson(const nlohmann::ordered_json& object);
  bool operator==(const ProductIntegration&) const = default;
};

// What both the do-not-send and the selection sets hold for a product: "branch|code", or the
// empty text when either part is empty (all such products then share that one key).
QString productBlockKeyFromParts(const QString& branchId, const QString& productCode);
QString productBlockKey(const ProductIntegration& product);

// Puts a key into a key set or takes it out.
void setKeyIn(QSet<QString>& keys, const QString& key, bool in);
