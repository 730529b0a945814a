#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "app/models/branch_config.h"
#include "app/models/certificate_status.h"
#include "app/state/settings/branch_field.h"

class AppDropdown;
class AppTextInput;
class BrivexCredentialBanner;
class CertificateConfigPanel;
class ExpandableCard;
class InlineEmptyState;
class QVBoxLayout;
class StatusDot;
class TextModel;
class UpperCaseValidator;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// A branch's text of a field, edited in place; made in the settings' map on first use.
using BranchTexts = std::function<TextModel&(BranchField field, const QString& branchId)>;

// What a branch form's controls call.
struct BranchFormActions {
  std::function<void(QString branchId, bool enabled)> setMonitoring;
  std::function<void(QString branchId, QString origin)> setDefaultEntryOrigin;
  std::function<QCoro::Task<>(BranchConfig branch)> uploadCertificate;
  std::function<QCoro::Task<>(BranchConfig branch)> deleteCertificate;
};

// One branch's form: a tile, closed at first, whose header shows the health dot, the name and a
// subtitle from the stored values. Its content is built when it is first opened: the monitoring
// switch, the key banner following the typed key, the certificate panel and the sixteen fields
// on the branch's controllers. Closing keeps what is typed, the focus and the cursor.
// The tile itself is made when the form first comes in sight, takes the focus or is asked for;
// until then the form is an empty band `closedHeight` high, the height of a closed tile, so a
// list of hundreds of branches costs the tiles the page shows.
class BranchConfigForm final : public QWidget {
  Q_OBJECT
 public:
  BranchConfigForm(BranchFormActions actions, BranchTexts texts, const BranchConfig& branch,
                   std::function<int()> closedHeight, QWidget* parent = nullptr);
  // `unsaved`: the branch holds edits not saved yet.
  void render(const BranchConfig& branch,
              const std::optional<FiscalDocumentCertificateStatus>& certificate, bool busy,
              bool unsaved);

  const QString& branchId() const { return m_branch.id; }
  // The tile and its dot, made when first asked for.
  ExpandableCard& tile();
  StatusDot& statusDot();
  bool hasTile() const { return m_tile != nullptr; }
  bool built() const { return m_monitoring != nullptr; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The content's parts; valid once built.
  delmora::DSwitchToggle& monitoringSwitch() const { return *m_monitoring; }
  BrivexCredentialBanner& keyBanner() const { return *m_keyBanner; }
  bool showsKeyBanner() const { return !m_keyBannerHolder->isHidden(); }
  CertificateConfigPanel& certificatePanel() const { return *m_certificate; }
  AppTextInput& field(BranchField field) const { return *m_fields[std::size_t(field)]; }
  AppDropdown& entryOrigin() const { return *m_origin; }
  AppDropdown& environment() const { return *m_environment; }

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void makeTile();
  void build(QVBoxLayout& content);
  void renderContent();
  void renderKeyBanner();
  // The stored values, after the mark of unsaved edits while the branch holds some.
  QString subtitle() const;

  BranchFormActions m_actions;
  BranchTexts m_texts;
  BranchConfig m_branch;
  std::optional<FiscalDocumentCertificateStatus> m_certificateRecord;
  bool m_busy = false;
  // What the last render showed, so that a render with the same leaves the form alone.
  bool m_rendered = false;
  bool m_shownUnsaved = false;
  std::function<int()> m_closedHeight;
  ExpandableCard* m_tile = nullptr;
  StatusDot* m_dot = nullptr;
  UpperCaseValidator* m_upperCase;
  delmora::DSwitchToggle* m_monitoring = nullptr;
  QWidget* m_keyBannerHolder = nullptr;
  BrivexCredentialBanner* m_keyBanner = nullptr;
  CertificateConfigPanel* m_certificate = nullptr;
  std::array<AppTextInput*, kBranchFieldCount> m_fields{};
  AppDropdown* m_origin = nullptr;
  AppDropdown* m_environment = nullptr;
};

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
