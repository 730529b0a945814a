#pragma once

#include <QList>

#include "app/records/branch_config.h"
#include "gallery/src/selection/delmora_selection.h"

// The company choices the screens filter by: "all" first under `allLabel` ("Todas as empresas",
// "Todas as filiais", ...), then each branch by its display name.
QList<delmora::DDropdownItem> companyDropdownItems(const QList<BranchConfig>& branches,
                                                   const QString& allLabel);
