#pragma once

#include <QString>
#include <array>

// The local preferences the central state reads and writes.
namespace prefkey {

inline const QString kSettingsDismissed = QStringLiteral("settings_dismissed");
inline const QString kTrelmoUser = QStringLiteral("trelmo_user");
inline const QString kTrelmoPassword = QStringLiteral("trelmo_password");

// Keys earlier versions kept locally; removed whenever the ERP login is written.
inline const std::array<QString, 11> kLegacy{
    QStringLiteral("briv_monitor_branches"),
    QStringLiteral("briv_monitor_webhook"),
    QStringLiteral("briv_monitor_polling_minutes"),
    QStringLiteral("briv_monitor_send_0200_time_1"),
    QStringLiteral("briv_monitor_send_0200_time_2"),
    QStringLiteral("briv_monitor_icms_cfop_rules"),
    QStringLiteral("briv_pricing_enabled"),
    QStringLiteral("briv_pricing_base_url"),
    QStringLiteral("trelmo_host"),
    QStringLiteral("trelmo_port"),
    QStringLiteral("trelmo_database"),
};

}  // namespace prefkey
