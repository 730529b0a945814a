#pragma once

#include <QString>

#include "app/features/sped/model/sped_replies.h"

// A record's field as the SPED service sends it: labelled "Campo <name>", and when overridden its
// original value in markup, so a test sees that it is shown as typed.
inline SpedRecordField spedRecordField(const QString& name, const QString& value,
                                       bool overridden = false, bool editable = true) {
  SpedRecordField f;
  f.name = name;
  f.label = QStringLiteral("Campo ") + name;
  f.value = value;
  f.originalValue = overridden ? QStringLiteral("<b>antes</b>") : value;
  f.editable = editable;
  f.isOverridden = overridden;
  return f;
}
