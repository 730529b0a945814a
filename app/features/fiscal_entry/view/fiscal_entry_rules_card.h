#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/models/branch_config.h"
#include "app/widgets/themed_widgets.h"

class AppDropdown;
class AppTextInput;
class ElidedText;
class InlineLoadingState;
class QBoxLayout;
class QVBoxLayout;
class TextModel;
class ThemedLabel;
class WrapLayout;

namespace delmora {
class DButton;
class DActionButton;
}  // namespace delmora

// One saved rule: its line in the rule's colour, cut with an ellipsis, on that colour's tint,
// with the detail as its tooltip and a delete button.
class FiscalEntryRuleChip final : public TintedBox {
  Q_OBJECT
 public:
  FiscalEntryRuleChip(QString label, QString detail, QColor color,
                      std::function<QCoro::Task<>()> onDelete, QWidget* parent = nullptr);
  QString label() const;
  QColor color() const { return m_color; }
  delmora::DActionButton& deleteButton() const { return *m_delete; }
  // As wide as its whole line asks, up to the chip's maximum: the line is cut only past it.
  QSize sizeHint() const override;

 private:
  QColor m_color;
  ElidedText* m_label;
  delmora::DActionButton* m_delete;
};

// "Regras CFOP recebido -> entrada": one line while collapsed; expanded, the rule form (or the
// request to load the branches first) and the first 12 rules as chips. It keeps no state: what it
// shows comes with each render, and every choice goes to its owner.
class FiscalEntryRulesCard final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FiscalEntryRulesCard)
 public:
  struct Texts {
    TextModel& mainCfop;
    TextModel& entryCfop;
    TextModel& supplierDocuments;
  };
  struct Actions {
    std::function<void(QString branchId)> branchChanged;
    std::function<void(std::optional<FiscalEntryOperationOption>)> operationChanged;
    std::function<void(std::optional<QString> mode)> taxRuleModeChanged;
    std::function<void(bool expanded)> expandedChanged;
    std::function<QCoro::Task<>()> save;
    std::function<QCoro::Task<>(FiscalEntryOperationRule)> remove;
  };
  struct Input {
    QList<BranchConfig> branches;
    QList<FiscalEntryOperationRule> rules;
    QList<FiscalEntryOperationOption> operations;
    bool rulesLoading = false;
    bool rulesExpanded = false;
    QString ruleBranchId;
    QString selectedOperationKey;
    QString taxRuleMode;
    bool savingRule = false;
  };

  FiscalEntryRulesCard(Texts texts, Actions actions, QWidget* parent = nullptr);
  void render(const Input& input);

  static constexpr int kWideFrom = 1180;
  static constexpr int kShownChips = 12;

  bool wide() const { return m_wide; }
  QString collapsedLine() const;
  delmora::DButton& expandButton() const { return *m_expand; }
  AppDropdown& branchField() const { return *m_branch; }
  AppDropdown& operationField() const { return *m_operation; }
  AppDropdown& modeField() const { return *m_mode; }
  AppTextInput& mainCfopField() const { return *m_mainCfop; }
  AppTextInput& entryCfopField() const { return *m_entryCfop; }
  AppTextInput& suppliersField() const { return *m_suppliers; }
  delmora::DButton& saveButton() const { return *m_save; }
  QWidget& form() const { return *m_form; }
  QWidget& noBranchesLine() const;
  QWidget& noOperationsLine() const;
  QList<FiscalEntryRuleChip*> chips() const { return m_chips; }
  // The line shown under the form: while loading, or when there are no rules; empty otherwise.
  QString listLine() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void arrange(bool wide);
  void renderForm();
  void renderChips();

  Actions m_actions;
  Input m_input;
  QList<FiscalEntryOperationOption> m_branchOperations;
  bool m_wide = false;
  bool m_arranged = false;
  delmora::DButton* m_expand;
  ThemedLabel* m_collapsed;
  QWidget* m_body;
  ThemedLabel* m_noBranches;
  QWidget* m_form;
  AppDropdown* m_branch;
  AppTextInput* m_mainCfop;
  AppTextInput* m_entryCfop;
  AppDropdown* m_operation;
  ThemedLabel* m_noOperations;
  AppDropdown* m_mode;
  AppTextInput* m_suppliers;
  delmora::DButton* m_save;
  InlineLoadingState* m_rulesLoading;
  ThemedLabel* m_noRules;
  QWidget* m_chipHolder;
  WrapLayout* m_chipFlow;
  QList<FiscalEntryRuleChip*> m_chips;
  struct ChipLook {
    QString label, detail;
    QColor color;
    bool operator==(const ChipLook&) const = default;
  };
  QList<ChipLook> m_chipLooks;
};
