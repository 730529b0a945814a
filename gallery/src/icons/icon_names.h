/*
 * Gives each icon a compile-time constant holding its lookup string, and gathers the same
 * constants in one array for code that needs to walk the whole set. Callers pass a constant on as
 * a view; the alert code, for instance, hands one to the toast, which turns it into a QString for
 * its card and finally for Icons::paint. The compiler catches a misspelt constant but not a
 * misspelt string, so the text between the quotes is the part to check with care. The constants
 * and the array follow the same order, which makes them easy to compare.
 */
#pragma once

#include <QStringView>
#include <array>

// Every icon name the sources draw, in one place: components and screens name icons only through
// these constants, and a test checks that each resolves to a bundled SVG. A new name needs its
// line in gallery/assets/icons/SOURCES.tsv and a run of tools/vendor_icons.sh.
namespace delmora::icon {

// Drawn by DAlert::showError. Like the others, this is a view that owns nothing; it stays valid
// because a string literal lives as long as the program. Being inline, the constant can be
// included from many sources without duplicate definitions.
inline constexpr QStringView error = u"error";
// Drawn by DAlert::showWarning. The identifier is the string in camel case: each underscore goes
// and the next letter becomes a capital, so warning_rounded gives warningRounded. Keep to this, so
// that either form can be found from the other.
inline constexpr QStringView warningRounded = u"warning_rounded";
// Drawn by DAlert::showSuccess. This and check_rounded below are two separate names, so changing
// one leaves the other's users as they were.
inline constexpr QStringView check = u"check";
inline constexpr QStringView checkRounded = u"check_rounded";
// Drawn by DAlert::showInfo. The outlined form has its own constant further down; swapping the two
// changes the lookup string and not just a drawing option.
inline constexpr QStringView notificationsActiveRounded = u"notifications_active_rounded";
// The plain and the off form are separate strings; nothing here derives one from the other, so a
// control that toggles between them has to name both.
inline constexpr QStringView visibility = u"visibility";
inline constexpr QStringView visibilityOff = u"visibility_off";
// Its counterpart, keyboardArrowUpRounded, stands further down with the same suffix. Change the
// suffix on both if they are to keep matching.
inline constexpr QStringView keyboardArrowDownRounded = u"keyboard_arrow_down_rounded";
inline constexpr QStringView saveOutlined = u"save_outlined";
inline constexpr QStringView refreshRounded = u"refresh_rounded";
inline constexpr QStringView settingsOutlined = u"settings_outlined";
// A name without a style suffix is complete as it stands; adding _rounded or _outlined would make
// it a different lookup string.
inline constexpr QStringView search = u"search";
inline constexpr QStringView closeRounded = u"close_rounded";
// Left and right are separate names, not one icon mirrored, so a change of style has to be made to
// both.
inline constexpr QStringView chevronLeftRounded = u"chevron_left_rounded";
inline constexpr QStringView chevronRightRounded = u"chevron_right_rounded";
// The plain form, store, isn't next to this one but comes after dashboard.
inline constexpr QStringView storeOutlined = u"store_outlined";
inline constexpr QStringView cloudSyncOutlined = u"cloud_sync_outlined";
// From here to dashboard, each outlined name is followed by its plain form. The digit is a word of
// its own in the string: inventory_2 becomes inventory2 in the identifier, but the underscore
// before the 2 must stay in the text.
inline constexpr QStringView inventory2Outlined = u"inventory_2_outlined";
inline constexpr QStringView inventory2 = u"inventory_2";
inline constexpr QStringView sellOutlined = u"sell_outlined";
inline constexpr QStringView sell = u"sell";
// The style suffix comes last, after the whole base name: receipt_long plus _outlined. The plain
// form is the same string with that ending removed.
inline constexpr QStringView receiptLongOutlined = u"receipt_long_outlined";
inline constexpr QStringView receiptLong = u"receipt_long";
inline constexpr QStringView descriptionOutlined = u"description_outlined";
inline constexpr QStringView description = u"description";
inline constexpr QStringView factCheckOutlined = u"fact_check_outlined";
inline constexpr QStringView factCheck = u"fact_check";
// Not to be confused with accountBalanceOutlined near the end of the list: the shared beginning
// means nothing to a lookup by full name, and the two are unrelated entries.
inline constexpr QStringView accountBalanceWalletOutlined = u"account_balance_wallet_outlined";
inline constexpr QStringView accountBalanceWallet = u"account_balance_wallet";
inline constexpr QStringView dashboardOutlined = u"dashboard_outlined";
inline constexpr QStringView dashboard = u"dashboard";
// The plain partner of storeOutlined above. storefrontOutlined, further down, is another name and
// not a variant of this one.
inline constexpr QStringView store = u"store";
inline constexpr QStringView timelineOutlined = u"timeline_outlined";
inline constexpr QStringView timeline = u"timeline";
inline constexpr QStringView rocketLaunchRounded = u"rocket_launch_rounded";
inline constexpr QStringView radioButtonUnchecked = u"radio_button_unchecked";
// check, check_circle and check_box are different base names, so none can stand in for another by
// changing a suffix.
inline constexpr QStringView checkCircle = u"check_circle";
inline constexpr QStringView editNote = u"edit_note";
inline constexpr QStringView taskAltOutlined = u"task_alt_outlined";
inline constexpr QStringView timerOutlined = u"timer_outlined";
// This name and the light and dark mode names after it all end in _outlined; keep the ending the
// same across them if they are shown side by side.
inline constexpr QStringView brightnessAutoOutlined = u"brightness_auto_outlined";
inline constexpr QStringView lightModeOutlined = u"light_mode_outlined";
inline constexpr QStringView darkModeOutlined = u"dark_mode_outlined";
// hourglassEmpty, further down, is a separate name; neither of them carries a style suffix.
inline constexpr QStringView hourglassTop = u"hourglass_top";
inline constexpr QStringView keyboardArrowUpRounded = u"keyboard_arrow_up_rounded";
inline constexpr QStringView tuneRounded = u"tune_rounded";
// cloudDownloadOutlined differs from this in both base name and suffix, so the two aren't style
// variants of each other.
inline constexpr QStringView downloadRounded = u"download_rounded";
inline constexpr QStringView openInNewRounded = u"open_in_new_rounded";
inline constexpr QStringView blockRounded = u"block_rounded";
inline constexpr QStringView sendRounded = u"send_rounded";
inline constexpr QStringView checkBoxRounded = u"check_box_rounded";
// Here outline_blank belongs to the base name and only the final _rounded is the style, so this
// pairs with checkBoxRounded above, which has the same ending.
inline constexpr QStringView checkBoxOutlineBlankRounded = u"check_box_outline_blank_rounded";
inline constexpr QStringView priorityHighOutlined = u"priority_high_outlined";
inline constexpr QStringView lockClockOutlined = u"lock_clock_outlined";
inline constexpr QStringView lockOpenOutlined = u"lock_open_outlined";
inline constexpr QStringView articleOutlined = u"article_outlined";
// ruleFolderOutlined, further down, begins with the same word but is its own entry.
inline constexpr QStringView ruleOutlined = u"rule_outlined";
// The string is sync_outlined alone; the cloud version, cloudSyncOutlined, is listed near the top.
inline constexpr QStringView syncOutlined = u"sync_outlined";
inline constexpr QStringView routeOutlined = u"route_outlined";
// The outlined sibling of the icon that DAlert::showInfo draws. Only the suffix tells them apart,
// so check the ending when choosing one.
inline constexpr QStringView notificationsActiveOutlined = u"notifications_active_outlined";
inline constexpr QStringView notificationsNoneOutlined = u"notifications_none_outlined";
inline constexpr QStringView storefrontOutlined = u"storefront_outlined";
inline constexpr QStringView priceCheckOutlined = u"price_check_outlined";
inline constexpr QStringView cloudDownloadOutlined = u"cloud_download_outlined";
inline constexpr QStringView keyOutlined = u"key_outlined";
inline constexpr QStringView scheduleOutlined = u"schedule_outlined";
inline constexpr QStringView hubOutlined = u"hub_outlined";
inline constexpr QStringView accountTreeOutlined = u"account_tree_outlined";
inline constexpr QStringView desktopWindowsOutlined = u"desktop_windows_outlined";
inline constexpr QStringView storageOutlined = u"storage_outlined";
inline constexpr QStringView datasetOutlined = u"dataset_outlined";
// A direction is part of the base name here. arrowForwardOutlined, further down, is a different
// string even where a layout might use either.
inline constexpr QStringView eastOutlined = u"east_outlined";
inline constexpr QStringView southOutlined = u"south_outlined";
// This name and errorOutline end in _outline, without the final d that the _outlined names have.
// Both spellings compile, so copy the ending exactly; helpOutline and deleteOutline below follow
// the same form.
inline constexpr QStringView infoOutline = u"info_outline";
inline constexpr QStringView errorOutline = u"error_outline";
inline constexpr QStringView historyOutlined = u"history_outlined";
inline constexpr QStringView arrowForwardOutlined = u"arrow_forward_outlined";
inline constexpr QStringView manageHistoryOutlined = u"manage_history_outlined";
inline constexpr QStringView businessOutlined = u"business_outlined";
// Ends in _outlined, while deleteOutline ends in _outline: a shared first word doesn't promise a
// shared ending.
inline constexpr QStringView deleteSweepOutlined = u"delete_sweep_outlined";
inline constexpr QStringView doneAll = u"done_all";
inline constexpr QStringView inbox = u"inbox";
inline constexpr QStringView systemUpdate = u"system_update";
inline constexpr QStringView tableChartOutlined = u"table_chart_outlined";
// An abbreviation is treated as an ordinary word, so picture_as_pdf gives pictureAsPdf and not
// pictureAsPDF.
inline constexpr QStringView pictureAsPdfOutlined = u"picture_as_pdf_outlined";
inline constexpr QStringView insightsOutlined = u"insights_outlined";
inline constexpr QStringView showChartOutlined = u"show_chart_outlined";
inline constexpr QStringView outboxOutlined = u"outbox_outlined";
inline constexpr QStringView ruleFolderOutlined = u"rule_folder_outlined";
inline constexpr QStringView reportProblemOutlined = u"report_problem_outlined";
// The outlined form is listed separately, further down and away from this one.
inline constexpr QStringView contentCopy = u"content_copy";
inline constexpr QStringView cardGiftcard = u"card_giftcard";
inline constexpr QStringView confirmationNumberOutlined = u"confirmation_number_outlined";
inline constexpr QStringView helpOutline = u"help_outline";
inline constexpr QStringView highlightOff = u"highlight_off";
inline constexpr QStringView hourglassEmpty = u"hourglass_empty";
inline constexpr QStringView filterAltOutlined = u"filter_alt_outlined";
// The off comes before the style suffix here, filter_alt_off_outlined, whereas in visibility_off,
// which has no style suffix, it ends the string.
inline constexpr QStringView filterAltOffOutlined = u"filter_alt_off_outlined";
inline constexpr QStringView assignmentReturnedOutlined = u"assignment_returned_outlined";
inline constexpr QStringView playlistAddCheck = u"playlist_add_check";
inline constexpr QStringView legendToggle = u"legend_toggle";
inline constexpr QStringView assignmentLateOutlined = u"assignment_late_outlined";
inline constexpr QStringView linkRounded = u"link_rounded";
inline constexpr QStringView addRounded = u"add_rounded";
inline constexpr QStringView contentCopyOutlined = u"content_copy_outlined";
inline constexpr QStringView deleteOutline = u"delete_outline";
inline constexpr QStringView restoreRounded = u"restore_rounded";
inline constexpr QStringView compareArrowsRounded = u"compare_arrows_rounded";
inline constexpr QStringView troubleshootOutlined = u"troubleshoot_outlined";
// A single-word abbreviation stays in lower case at the start of the identifier, as the camel case
// rule requires.
inline constexpr QStringView dnsOutlined = u"dns_outlined";
inline constexpr QStringView flagOutlined = u"flag_outlined";
inline constexpr QStringView roomServiceOutlined = u"room_service_outlined";
inline constexpr QStringView requestQuoteOutlined = u"request_quote_outlined";
inline constexpr QStringView localShippingOutlined = u"local_shipping_outlined";
inline constexpr QStringView calculateOutlined = u"calculate_outlined";
inline constexpr QStringView precisionManufacturingOutlined = u"precision_manufacturing_outlined";
inline constexpr QStringView warehouseOutlined = u"warehouse_outlined";
inline constexpr QStringView factoryOutlined = u"factory_outlined";
inline constexpr QStringView accountBalanceOutlined = u"account_balance_outlined";
// The cloud names are spread over the list: sync near the top, download in the middle, done and
// off here. They all end in _outlined.
inline constexpr QStringView cloudDoneOutlined = u"cloud_done_outlined";
inline constexpr QStringView cloudOffOutlined = u"cloud_off_outlined";

// The element type and the size are both deduced from the list, so adding an entry needs no count
// to be updated. Every element must be a QStringView, since the deduction requires one common
// type. Nothing links the array to the constants above at compile time: a new constant has to be
// added here by hand, or code that walks the array won't see it. Keeping the order of the
// declarations makes a gap easy to spot.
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
                                cloudSyncOutlined,
                                inventory2Outlined,
                                inventory2,
                                sellOutlined,
                                sell,
                                receiptLongOutlined,
                                receiptLong,
                                descriptionOutlined,
                                description,
                                factCheckOutlined,
                                factCheck,
                                accountBalanceWalletOutlined,
                                accountBalanceWallet,
                                dashboardOutlined,
                                dashboard,
                                store,
                                timelineOutlined,
                                timeline,
                                rocketLaunchRounded,
                                radioButtonUnchecked,
                                checkCircle,
                                editNote,
                                taskAltOutlined,
                                timerOutlined,
                                brightnessAutoOutlined,
                                lightModeOutlined,
                                darkModeOutlined,
                                hourglassTop,
                                keyboardArrowUpRounded,
                                tuneRounded,
                                downloadRounded,
                                openInNewRounded,
                                blockRounded,
                                sendRounded,
                                checkBoxRounded,
                                checkBoxOutlineBlankRounded,
                                priorityHighOutlined,
                                lockClockOutlined,
                                lockOpenOutlined,
                                articleOutlined,
                                ruleOutlined,
                                syncOutlined,
                                routeOutlined,
                                notificationsActiveOutlined,
                                notificationsNoneOutlined,
                                storefrontOutlined,
                                priceCheckOutlined,
                                cloudDownloadOutlined,
                                keyOutlined,
                                scheduleOutlined,
                                hubOutlined,
                                accountTreeOutlined,
                                desktopWindowsOutlined,
                                storageOutlined,
                                datasetOutlined,
                                eastOutlined,
                                southOutlined,
                                infoOutline,
                                errorOutline,
                                historyOutlined,
                                arrowForwardOutlined,
                                manageHistoryOutlined,
                                businessOutlined,
                                deleteSweepOutlined,
                                doneAll,
                                inbox,
                                systemUpdate,
                                tableChartOutlined,
                                pictureAsPdfOutlined,
                                insightsOutlined,
                                showChartOutlined,
                                outboxOutlined,
                                ruleFolderOutlined,
                                reportProblemOutlined,
                                contentCopy,
                                cardGiftcard,
                                confirmationNumberOutlined,
                                helpOutline,
                                highlightOff,
                                hourglassEmpty,
                                filterAltOutlined,
                                filterAltOffOutlined,
                                assignmentReturnedOutlined,
                                playlistAddCheck,
                                legendToggle,
                                assignmentLateOutlined,
                                linkRounded,
                                addRounded,
                                contentCopyOutlined,
                                deleteOutline,
                                restoreRounded,
                                compareArrowsRounded,
                                troubleshootOutlined,
                                dnsOutlined,
                                flagOutlined,
                                roomServiceOutlined,
                                requestQuoteOutlined,
                                localShippingOutlined,
                                calculateOutlined,
                                precisionManufacturingOutlined,
                                warehouseOutlined,
                                factoryOutlined,
                                accountBalanceOutlined,
                                cloudDoneOutlined,
                                cloudOffOutlined};

}  // namespace delmora::icon
