#pragma once

#include <QStringView>
#include <array>

// Every icon name the sources draw, in one place: components and screens name icons only through
// these constants, and a test checks that each resolves to a bundled SVG. A new name needs its
// line in gallery/assets/icons/SOURCES.tsv and a run of tools/vendor_icons.sh.
namespace delmora::icon {

inline constexpr QStringView error = u"error";
inline constexpr QStringView warningRounded = u"warning_rounded";
inline constexpr QStringView check = u"check";
inline constexpr QStringView checkRounded = u"check_rounded";
inline constexpr QStringView notificationsActiveRounded = u"notifications_active_rounded";
inline constexpr QStringView visibility = u"visibility";
inline constexpr QStringView visibilityOff = u"visibility_off";
inline constexpr QStringView keyboardArrowDownRounded = u"keyboard_arrow_down_rounded";
inline constexpr QStringView saveOutlined = u"save_outlined";
inline constexpr QStringView refreshRounded = u"refresh_rounded";
inline constexpr QStringView settingsOutlined = u"settings_outlined";
inline constexpr QStringView search = u"search";
inline constexpr QStringView closeRounded = u"close_rounded";
inline constexpr QStringView chevronLeftRounded = u"chevron_left_rounded";
inline constexpr QStringView chevronRightRounded = u"chevron_right_rounded";
inline constexpr QStringView storeOutlined = u"store_outlined";
inline constexpr QStringView cloudSyncOutlined = u"cloud_sync_outlined";

inline constexpr std::array all{error,
                                warningRounded,
                                check,
                                checkRounded,
                                notificationsActiveRounded,
                                visibility,
                                visibilityOff,
                                keyboardArrowDownRounded,
                                saveOutlined,
                                refreshRounded,
                                settingsOutlined,
                                search,
                                closeRounded,
                                chevronLeftRounded,
                                chevronRightRounded,
                                storeOutlined,
                                cloudSyncOutlined};

}  // namespace delmora::icon
