#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "app/features/fiscal_documents/model/fiscal_document_texts.h"

// How the screen draws the icons its model names, as bundled icons.
QString manifestIconName(ManifestIcon icon);

// The four manifestation buttons of a row, in order.
struct ManifestAction {
  QString code;
  QString label;
  ManifestIcon icon;
  Tone tone;
};
const QList<ManifestAction>& manifestActions();
