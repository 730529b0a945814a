#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/api/http_types.h"
#include "app/api/reply_read.h"
#include "app/api/url_building.h"
#include "app/helpers/result.h"

// What the two invoice dialogs read from the monitor backend and send to it. Absent or null
// keys take the defaults below; the replies' other keys are not kept.

// An item of an invoice with an active supplier-product link in the ERP.
struct FiscalEntrySupplierFractionItem {
  QString supplierCode;
  QString description;
  qint64 productCode = 0;
  QString productDescription;
  double fraction = 1;
  QString fractionType = QStringLiteral("M");

  static FiscalEntrySupplierFractionItem fromJson(const nlohmann::ordered_json& object);
  bool operator==(const FiscalEntrySupplierFractionItem&) const = default;
};

// An item of an invoice the ERP cannot relate to one of its products.
struct FiscalEntryPendingProductLink {
  QString supplierCode;
  QString description;
  QString issue;

  static FiscalEntryPendingProductLink fromJson(const nlohmann::ordered_json& object);
  bool operator==(const FiscalEntryPendingProductLink&) const = default;
};

// A product of the ERP, as a search finds it. Two are the same product when their ids are.
struct FiscalEntryTrelmoProductOption {
  qint64 productId = 0;
  qint64 productCode = 0;
  QString description;
  QString barcode;
  double costPrice = 0;
  double salePrice = 0;

  static FiscalEntryTrelmoProductOption fromJson(const nlohmann::ordered_json& object);
  bool sameProduct(const FiscalEntryTrelmoProductOption& other) const {
    return productId == other.productId;
  }
};

// How a dialog reads its list replies: a failed call fails as it did, status 400 or above with
// the composed text of the reply, anything but a JSON list with "Resposta invalida do backend.".
ListReplyPolicy dialogListPolicy();

// A dialog's list call read by that policy, its objects each read as a `Record`.
template <class Record>
Result<QList<Record>> readDialogRecords(const Result<HttpResponse>& response) {
  Result<std::optional<QList<Record>>> records =
      readListReply<Record>(response, dialogListPolicy());
  if (!records) return records.failure();
  return **std::move(records);
}

// A dialog's save reply: status 400 or above fails as above; otherwise the text of "message"
// when the body is an object holding one, else `fallback`. The save went through once the
// status is below 400, so a body that is no JSON also gives `fallback`.
Result<QString> readDialogConfirmation(const HttpResponse& response, const QString& fallback);
// The same for the save call, a failed call failing as it did.
Result<QString> readDialogConfirmation(const Result<HttpResponse>& response,
                                       const QString& fallback);

// The product search: "branchId", "query" (trimmed; empty allowed) and "limit" = "20".
Query productSearchQuery(const QString& branchId, const QString& searchText);

// The fraction save: "supplierCode", "fraction" (a JSON number), "fractionType", in this order.
nlohmann::ordered_json fractionSaveBody(const QString& supplierCode, double fraction,
                                        const QString& fractionType);

// The link save: "supplierCode", "productId", "fraction", "fractionType", in this order.
nlohmann::ordered_json productLinkBody(const QString& supplierCode, qint64 productId,
                                       double fraction, const QString& fractionType);

// How the dialogs name an item and a product: supplierCode - description; productCode -
// description; "EAN " + barcode (when there is one), "Compra " and "Venda " with two decimals
// and a point, joined by " | ".
QString supplierItemLabel(const QString& supplierCode, const QString& description);
QString productOptionTitle(const FiscalEntryTrelmoProductOption& product);
QString productOptionSubtitle(const FiscalEntryTrelmoProductOption& product);

// "D" when `type` is "d" or "D", else "M".
QString normalizedFractionType(const QString& type);
