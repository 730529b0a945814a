#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/theme/delmora_theme.h"

// How the screen draws what its model names: tones as palette colours, icons as bundled icons.
QColor toneColor(DocumentTone tone, const AppDelmoraColors& palette);
QString manifestIconName(ManifestIcon icon);

// The four manifestation buttons of a row, in order.
struct ManifestAction {
  QString code;
  QString label;
  ManifestIcon icon;
  DocumentTone tone;
};
const QList<ManifestAction>& manifestActions();
