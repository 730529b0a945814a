#pragma once

#include <QList>
#include <QWidget>
#include <array>
#include <optional>

#include "app/features/settings/view/settings_view_inputs.h"
#include "app/models/certificate_status.h"

class AppDropdown;
class AppTextInput;
class BrivexCredentialBanner;
class CertificateConfigPanel;
class ExpandableCard;
class InlineEmptyState;
class QVBoxLayout;
class StatusDot;
class UpperCaseValidator;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// One branch's form: a tile, closed at first, whose header shows the health dot, the name and a
// subtitle from the stored values. Its content is built when it is first opened: the monitoring
// switch, the key banner following the typed key, the certificate panel and the sixteen fields
// on the branch's controllers. Closing keeps what is typed, the focus and the cursor.
class BranchConfigForm final : public QWidget {
  Q_OBJECT
 public:
  BranchConfigForm(const SettingsViewInputs& inputs, const BranchConfig& branch,
                   QWidget* parent = nullptr);
  void render(const BranchConfig& branch,
              const std::optional<FiscalDocumentCertificateStatus>& certificate, bool busy);

  const QString& branchId() const { return m_branch.id; }
  ExpandableCard& tile() const { return *m_tile; }
  StatusDot& statusDot() const { return *m_dot; }
  bool built() const { return m_monitoring != nullptr; }
  // The content's parts; valid once built.
  delmora::DSwitchToggle& monitoringSwitch() const { return *m_monitoring; }
  BrivexCredentialBanner& keyBanner() const { return *m_keyBanner; }
  bool showsKeyBanner() const { return !m_keyBannerHolder->isHidden(); }
  CertificateConfigPanel& certificatePanel() const { return *m_certificate; }
  AppTextInput& field(BranchField field) const { return *m_fields[std::size_t(field)]; }
  AppDropdown& entryOrigin() const { return *m_origin; }
  AppDropdown& environment() const { return *m_environment; }

 private:
  void build(QVBoxLayout& content);
  void renderContent();
  void renderKeyBanner();
  // The stored values, after the mark of unsaved edits while the branch holds some.
  QString subtitle() const;

  const SettingsViewInputs& m_inputs;
  BranchConfig m_branch;
  std::optional<FiscalDocumentCertificateStatus> m_certificateRecord;
  bool m_busy = false;
  ExpandableCard* m_tile;
  StatusDot* m_dot;
  UpperCaseValidator* m_upperCase;
  delmora::DSwitchToggle* m_monitoring = nullptr;
  QWidget* m_keyBannerHolder = nullptr;
  BrivexCredentialBanner* m_keyBanner = nullptr;
  CertificateConfigPanel* m_certificate = nullptr;
  std::array<AppTextInput*, kBranchFieldCount> m_fields{};
  AppDropdown* m_origin = nullptr;
  AppDropdown* m_environment = nullptr;
};

// "Chaves por filial": the branch refresh, the warning of monitored branches without a key and
// one form per branch, in list order. A form lives as long as its branch is listed.
class BranchesCard final : public QWidget {
  Q_OBJECT
 public:
  explicit BranchesCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  delmora::DButton& refreshButton() const { return *m_refresh; }
  InlineEmptyState& emptyState() const { return *m_empty; }
  BrivexCredentialBanner& banner() const { return *m_banner; }
  const QList<BranchConfigForm*>& forms() const { return m_forms; }
  BranchConfigForm* form(const QString& branchId) const;

 private:
  const SettingsViewInputs& m_inputs;
  delmora::DButton* m_refresh;
  InlineEmptyState* m_empty;
  BrivexCredentialBanner* m_banner;
  QWidget* m_bannerGap;
  QVBoxLayout* m_formsColumn;
  QList<BranchConfigForm*> m_forms;
  QList<QString> m_formIds;
};
