#pragma once

#include <QString>

#include "app/features/products/model/product_integration.h"

// The texts the products table's cells show, apart from what draws them.

// "Codigo {code} - EAN {ean} - NCM {ncm} - Barras {barcode}", blanks as "-".
QString productCodeLine(const ProductIntegration& product);
// "Cod {code} | EAN {ean} | NCM {ncm}", blanks as "-".
QString productShortCodeLine(const ProductIntegration& product);
// The description, `codeLine` and the three tax subjects' current classifications, one a line.
QString productIdentityTooltip(const ProductIntegration& product, const QString& codeLine);
// The compact changes cell: the first two changes joined, else the user action, else
// "Sem alteracoes".
QString compactChangesText(const ProductIntegration& product);
QString sentTimeLabel(const ProductIntegration& product);
QString receivedTimeLabel(const ProductIntegration& product);
QString doNotSendTooltip(bool inactive, bool marked);
// What the LC 224 dot says.
QString lc224StatusText(bool active);
