#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// Built from one object of an LC 224 preview; never fails: a missing or oddly typed value gives
// the field's default.
// One product of an LC 224 preview.
struct Lc224ProductPreview {
  QString codProduto;
  QString description;
  QString ncmOriginal;
  QString ncmCanonical;
  bool applies = false;
  QString status;

  static Lc224ProductPreview fromJson(const nlohmann::ordered_json& object);
};
