/*
 * Names icons as compile-time views over UTF-16 literals, so they own no memory and need no set-up
 * at start; code that wants a QString makes one with toString().
 */
#pragma once

#include <QStringView>

// The bundled icons only the settings screen draws.
namespace settings_icon {
inline constexpr QStringView linkRounded = u"link_rounded";
inline constexpr QStringView addRounded = u"add_rounded";
inline constexpr QStringView contentCopyOutlined = u"content_copy_outlined";
inline constexpr QStringView deleteOutline = u"delete_outline";
inline constexpr QStringView restoreRounded = u"restore_rounded";
inline constexpr QStringView compareArrowsRounded = u"compare_arrows_rounded";
inline constexpr QStringView troubleshootOutlined = u"troubleshoot_outlined";
inline constexpr QStringView dnsOutlined = u"dns_outlined";
}  // namespace settings_icon
