#pragma once

#include <QWidget>
#include <functional>

class CompactIconButton;
class CompactTextField;
class CstProfileSummary;
class EditableIcmsCfopRule;
class ThemedLabel;
namespace delmora {
class DDropdown;
}

// One rule of the CFOP rules table, bound to its rule's texts: on one line from 880 wide (the
// header's columns), else on three (number and actions; operation and CFOPs; profile and CSTs).
// A "custom" rule's CSTs are a field, a fixed profile's a read-only summary.
class IcmsCfopRuleRowView final : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const QString& operation)> setOperation;
    std::function<void(const QString& profile)> setProfile;
    std::function<void()> duplicate;
    std::function<void()> remove;
  };
  IcmsCfopRuleRowView(EditableIcmsCfopRule& rule, Actions actions, QWidget* parent = nullptr);

  // Reads the rule's operation and profile, the row's number and the unlock.
  void render(int position, bool enabled);
  // Whether the row stands on one line at `width`.
  static bool wideAt(int width);

  EditableIcmsCfopRule& rule() const { return m_rule; }
  delmora::DDropdown& operation() const { return *m_operation; }
  delmora::DDropdown& profile() const { return *m_profile; }
  CompactTextField& cfopEstadual() const { return *m_estadual; }
  CompactTextField& cfopInterestadual() const { return *m_interestadual; }
  CompactTextField& csts() const { return *m_csts; }
  const CstProfileSummary& summary() const { return *m_summary; }
  CompactIconButton& duplicateButton() const { return *m_duplicate; }
  CompactIconButton& removeButton() const { return *m_remove; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  EditableIcmsCfopRule& m_rule;
  Actions m_actions;
  ThemedLabel* m_position;
  delmora::DDropdown* m_operation;
  CompactTextField* m_estadual;
  CompactTextField* m_interestadual;
  delmora::DDropdown* m_profile;
  CompactTextField* m_csts;
  CstProfileSummary* m_summary;
  QWidget* m_buttons;
  CompactIconButton* m_duplicate;
  CompactIconButton* m_remove;
};
