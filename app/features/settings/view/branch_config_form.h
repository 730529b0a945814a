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
#include "app/widgets/expandable_card.h"

class AppDropdown;
class AppTextInput;
class BrivexCredentialBanner;
class CertificateConfigPanel;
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

// The tile a branch's form shows: the health dot, the name in bold over the subtitle, on the
// branch box (the card measures a closed one made with it).
ExpandableCard::Spec branchTileSpec(const QString& title, const QString& subtitle, QWidget* dot);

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
