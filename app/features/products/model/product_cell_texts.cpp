/*
 * Composes the products table's texts from a product's fields, without keeping any state. Blank
 * codes and tax descriptions become dashes, while missing times and changes each have a fallback
 * of their own.
 */
#include "app/features/products/model/product_cell_texts.h"

#include "app/helpers/date_text.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

QString productCodeLine(const ProductIntegration& p) {
  // One `arg` call fills all the places in a single pass, so a "%1" inside a code stays as it is;
  // chained calls would replace it.
  return u"Codigo %1 - EAN %2 - NCM %3 - Barras %4"_s.arg(
      emptyAsDash(p.code), emptyAsDash(p.ean), emptyAsDash(p.ncm), emptyAsDash(p.barcode));
}

QString productShortCodeLine(const ProductIntegration& p) {
  return u"Cod %1 | EAN %2 | NCM %3"_s.arg(emptyAsDash(p.code), emptyAsDash(p.ean),
                                           emptyAsDash(p.ncm));
}

// The description goes in unchanged, so an empty one leaves the first line blank.
QString productIdentityTooltip(const ProductIntegration& p, const QString& codeLine) {
  return QStringList{p.description, codeLine, u"ICMS: "_s + emptyAsDash(p.icmsDescription),
                     u"PIS/COFINS: "_s + emptyAsDash(p.pisCofinsDescription),
                     u"IBS/CBS: "_s + emptyAsDash(p.ibsCbsDescription)}
      .join(u'\n');
}

QString compactChangesText(const ProductIntegration& p) {
  // Changes "A", "B" and "C" give "A | B"; a single change stands alone.
  if (!p.changes.isEmpty()) return p.changes.mid(0, 2).join(u" | "_s);
  if (!p.userAction.trimmed().isEmpty()) return p.userAction;
  return u"Sem alteracoes"_s;
}

QString sentTimeLabel(const ProductIntegration& p) {
  return p.sentAt ? formatDateTimeShort(*p.sentAt) : u"-"_s;
}

QString receivedTimeLabel(const ProductIntegration& p) {
  return p.receivedAt ? formatDateTimeShort(*p.receivedAt) : u"Aguardando retorno"_s;
}

// Inactivity comes first: an inactive product gets the same text whether marked or not.
QString doNotSendTooltip(bool inactive, bool marked) {
  if (inactive) return u"Produto inativo no Trelmo"_s;
  return marked ? u"Nao enviar este item"_s : u"Enviar normalmente"_s;
}

QString lc224StatusText(bool active) {
  return active ? u"LC 224 ativa no Trelmo"_s : u"LC 224 inativa no Trelmo"_s;
}
