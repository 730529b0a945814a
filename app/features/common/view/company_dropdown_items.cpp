/*
 * Turns the branches into dropdown choices, one per branch after a leading entry whose value is
 * "all".
 */
#include "app/features/common/view/company_dropdown_items.h"

#include "app/records/branch_config.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;

QList<delmora::DDropdownItem> companyDropdownItems(const QList<BranchConfig>& branches,
                                                   const QString& allLabel) {
  QList<delmora::DDropdownItem> items{
      {u"all"_s, allLabel, delmora::icon::businessOutlined.toString()}};
  for (const BranchConfig& branch : branches) {
    // The name comes from a lookup by id, so entries sharing an id show the same one.
    const BranchConfig* listed = branchById(branches, branch.id);
    items.append({branch.id, listed ? branchDisplayName(*listed) : branch.id,
                  delmora::icon::storefrontOutlined.toString()});
  }
  return items;
}
