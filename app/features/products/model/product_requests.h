#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/api/reply_read.h"
#include "app/api/url_building.h"
#include "app/features/products/model/product_integration.h"
#include "app/features/products/model/product_list_filters.h"
#include "app/records/branch_config.h"

// The products screen asks for pages of this many rows, never the whole list.
inline constexpr int kProductPageSize = 50;

// The page query, each key at most once and in the backend's documented order.
Query productPageQuery(qint64 page, const ProductListFilters& filters);

// The filter options of the branch shown: "branchId" only when one branch is chosen.
Query productFiltersQuery(const QString& selectedBranchId);

// The tax dashboard of what the screen shows: "hideDoNotSend" always, then "branchId" only when
// one branch is chosen.
Query taxDashboardQuery(const ProductListFilters& filters);

// A do-not-send preference as the backend stores it, the branch's CNPJ looked up in `branches`
// (empty when the branch is not listed).
nlohmann::ordered_json productPreferenceBody(const ProductIntegration& product,
                                             const QList<BranchConfig>& branches, bool doNotSend);

// The keys the stored preferences mark do-not-send; only the JSON literal true marks one.
QSet<QString> blockedProductKeys(const QList<nlohmann::ordered_json>& preferences);
