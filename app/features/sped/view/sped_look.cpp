/*
 * Turns a critique's severity into a colour, by way of its tone, and a block code into an icon
 * name. Both functions depend on nothing but their argument and a constant table.
 */
#include "app/features/sped/view/sped_look.h"

#include <QHash>

#include "app/features/sped/model/sped_critique_texts.h"
#include "app/features/sped/view/sped_icons.h"
#include "app/theme/tone_colors.h"
#include "gallery/src/icons/icon_names.h"

namespace icon = delmora::icon;

// No widget is at hand here, so toneColor gets a null context.
QColor critiqueColor(const QString& severity) {
  return toneColor(critiqueTone(severity), nullptr);
}

QString blockIcon(const QString& code) {
  // Built on the first call and shared by later ones. The values are views over literals, so the
  // table holds no icon text of its own.
  static const QHash<QString, QStringView> icons{
      {QStringLiteral("0000"), sped_icon::flagOutlined},
      {QStringLiteral("0"), icon::inventory2Outlined},
      {QStringLiteral("A"), sped_icon::roomServiceOutlined},
      {QStringLiteral("B"), sped_icon::requestQuoteOutlined},
      {QStringLiteral("C"), icon::receiptLongOutlined},
      {QStringLiteral("D"), sped_icon::localShippingOutlined},
      {QStringLiteral("E"), sped_icon::calculateOutlined},
      {QStringLiteral("M"), sped_icon::calculateOutlined},
      {QStringLiteral("G"), sped_icon::precisionManufacturingOutlined},
      {QStringLiteral("H"), sped_icon::warehouseOutlined},
      {QStringLiteral("K"), sped_icon::factoryOutlined},
      {QStringLiteral("P"), sped_icon::accountBalanceOutlined},
      {QStringLiteral("1"), icon::infoOutline},
      {QStringLiteral("9"), icon::doneAll},
  };
  // The match is on the whole code and minds case: "0000" and "0" are separate entries, while
  // "C100" or "c" finds none and gets the account tree.
  return icons.value(code, icon::accountTreeOutlined).toString();
}
