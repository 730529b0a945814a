#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"
#include "app/records/lc224_product_preview.h"

// The backend's answer to an LC 224 preview: the products the lists reach, the counts and the
// fingerprint an apply must send back. Missing counts are derived from the products; a count
// or a product list of another kind makes the whole reply unreadable.
struct Lc224PreviewReply {
  QList<Lc224ProductPreview> products;
  qint64 total = 0;
  qint64 correct = 0;
  qint64 exceptions = 0;
  std::optional<QString> fingerprint;  // none: nothing can be applied

  static Result<Lc224PreviewReply> fromJson(const nlohmann::ordered_json& object);
};
