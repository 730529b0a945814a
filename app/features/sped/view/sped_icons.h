/*
 * Names icons by UTF-16 views over string literals, which live as long as the program, so a view
 * can be copied, kept in a static table or turned into a QString at any time. A misspelt constant
 * fails to compile, where a misspelt icon string would not.
 */
#pragma once

#include <QStringView>

// The bundled icons only the SPED screens draw.
namespace sped_icon {
inline constexpr QStringView flagOutlined = u"flag_outlined";
inline constexpr QStringView roomServiceOutlined = u"room_service_outlined";
inline constexpr QStringView requestQuoteOutlined = u"request_quote_outlined";
inline constexpr QStringView localShippingOutlined = u"local_shipping_outlined";
inline constexpr QStringView calculateOutlined = u"calculate_outlined";
inline constexpr QStringView precisionManufacturingOutlined = u"precision_manufacturing_outlined";
inline constexpr QStringView warehouseOutlined = u"warehouse_outlined";
inline constexpr QStringView factoryOutlined = u"factory_outlined";
inline constexpr QStringView accountBalanceOutlined = u"account_balance_outlined";
inline constexpr QStringView cloudDoneOutlined = u"cloud_done_outlined";
inline constexpr QStringView cloudOffOutlined = u"cloud_off_outlined";
inline constexpr QStringView restoreRounded = u"restore_rounded";
}  // namespace sped_icon
