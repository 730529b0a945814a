/*
 * Looks up the icon name for a block code in a table that is built on the first call and kept for
 * later ones.
 */
#include "app/features/sped/view/sped_block_icon.h"

#include <QHash>

#include "gallery/src/icons/icon_names.h"

namespace icon = delmora::icon;

// The match is on the whole code, so "0000" gets the flag while "0" gets the inventory box.
QString blockIcon(const QString& code) {
  static const QHash<QString, QStringView> icons{
      {QStringLiteral("0000"), icon::flagOutlined},
      {QStringLiteral("0"), icon::inventory2Outlined},
      {QStringLiteral("A"), icon::roomServiceOutlined},
      {QStringLiteral("B"), icon::requestQuoteOutlined},
      {QStringLiteral("C"), icon::receiptLongOutlined},
      {QStringLiteral("D"), icon::localShippingOutlined},
      {QStringLiteral("E"), icon::calculateOutlined},
      {QStringLiteral("M"), icon::calculateOutlined},
      {QStringLiteral("G"), icon::precisionManufacturingOutlined},
      {QStringLiteral("H"), icon::warehouseOutlined},
      {QStringLiteral("K"), icon::factoryOutlined},
      {QStringLiteral("P"), icon::accountBalanceOutlined},
      {QStringLiteral("1"), icon::infoOutline},
      {QStringLiteral("9"), icon::doneAll},
  };
  // A code outside the table falls back to the tree icon.
  return icons.value(code, icon::accountTreeOutlined).toString();
}
