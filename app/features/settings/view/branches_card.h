#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

#include "app/features/settings/view/branch_config_form.h"

class BrivexCredentialBanner;
class ExpandableCard;
class InlineEmptyState;
class QVBoxLayout;
namespace delmora {
class DButton;
}  // namespace delmora

// What the branches card's controls call, its forms' with them.
struct BranchesCardActions {
  std::function<QCoro::Task<>()> refreshBranches;
  BranchFormActions form;
};

// What the card shows: the branches in list order, the work running, the certificates' records
// with the branches whose certificate is being sent or deleted, and the branches holding edits
// not saved yet.
struct BranchesCardInput {
  QList<BranchConfig> branches;
  bool validatingTrelmo = false;
  bool refreshingBranches = false;
  QList<FiscalDocumentCertificateStatus> certificates;
  QSet<QString> certificateBusyIds;
  QSet<QString> unsavedIds;
};

// "Chaves por filial": the branch refresh, the warning of monitored branches without a key and
// one form per branch, in list order. A form lives as long as its branch is listed; the forms
// the page shows (and a screenful around them) have their tiles made as the page scrolls.
class BranchesCard final : public QWidget {
  Q_OBJECT
 public:
  BranchesCard(BranchesCardActions actions, BranchTexts texts, QWidget* parent = nullptr);
  void render(const BranchesCardInput& input);

  delmora::DButton& refreshButton() const { return *m_refresh; }
  InlineEmptyState& emptyState() const { return *m_empty; }
  BrivexCredentialBanner& banner() const { return *m_banner; }
  const QList<BranchConfigForm*>& forms() const { return m_forms; }
  BranchConfigForm* form(const QString& branchId) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The height of a closed tile in this card's theme, read off a tile kept hidden for it.
  int closedTileHeight() const;
  // Makes the tiles of the forms in sight, and of a screenful above and below.
  void makeTilesInSight();

  BranchFormActions m_formActions;
  BranchTexts m_texts;
  ExpandableCard* m_ruler;
  QWidget* m_formsHolder;
  QWidget* m_watchedPage = nullptr;
  delmora::DButton* m_refresh;
  InlineEmptyState* m_empty;
  BrivexCredentialBanner* m_banner;
  QWidget* m_bannerGap;
  QVBoxLayout* m_formsColumn;
  QList<BranchConfigForm*> m_forms;
  QList<QString> m_formIds;
};
