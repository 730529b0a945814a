#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

#include "app/features/settings/model/fiscal_deduplication_result.h"
#include "gallery/src/overlay/modal_host.h"

class AppDropdown;
class AppTextInput;
class BranchDirectory;
class ClampedText;
class FiscalDeduplicationModel;
class InlineEmptyState;
class InlineInfoState;
class QGridLayout;
class SettingsBranchChoice;
class TextModel;
class ThemedLabel;
struct AppContext;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// The result's band of four metrics and, when it has groups, the first twelve of them in a table;
// without groups, the quiet note that nothing was found.
class FiscalDeduplicationSummary final : public QWidget {
  Q_OBJECT
 public:
  explicit FiscalDeduplicationSummary(QWidget* parent = nullptr);
  void render(const FiscalDeduplicationResult& result);

  // "Grupos", "Produtos", "Excluidas", "Estado" as shown.
  QStringList metricValues() const;
  // The table's rows as shown, cell by cell.
  QList<QStringList> rows() const { return m_rows; }
  InlineEmptyState& emptyState() const { return *m_empty; }

 private:
  QList<ThemedLabel*> m_metrics;
  QWidget* m_tableScroll;
  QWidget* m_table;
  QGridLayout* m_grid;
  QWidget* m_emptyHolder;
  InlineEmptyState* m_empty;
  QList<QStringList> m_rows;
};

// "Saneamento de tributacoes duplicadas": the scope (registration branch, ICMS, PIS/COFINS), the
// preview and the apply, the status line and the summary. Its state lives for the visit of the
// settings screen, through tab changes; a reply coming after it is dropped.
class FiscalDeduplicationPanel final : public QWidget {
  Q_OBJECT
 public:
  FiscalDeduplicationPanel(AppContext& context, const BranchDirectory& branches,
                           QWidget* parent = nullptr);
  ~FiscalDeduplicationPanel() override;

  FiscalDeduplicationModel& model() const { return *m_model; }
  AppDropdown& branchChoice() const;
  delmora::DSwitchToggle& icmsSwitch() const { return *m_icms; }
  delmora::DSwitchToggle& pisCofinsSwitch() const { return *m_pisCofins; }
  delmora::DButton& previewButton() const { return *m_preview; }
  delmora::DButton& applyButton() const { return *m_apply; }
  InlineInfoState& messageBox() const { return *m_message; }
  FiscalDeduplicationSummary& summary() const { return *m_summary; }

 private:
  void render();

  const BranchDirectory& m_branches;
  FiscalDeduplicationModel* m_model;
  SettingsBranchChoice* m_branch;
  delmora::DSwitchToggle* m_icms;
  delmora::DSwitchToggle* m_pisCofins;
  delmora::DButton* m_preview;
  delmora::DButton* m_apply;
  InlineInfoState* m_message;
  FiscalDeduplicationSummary* m_summary;
};

// "Aplicar saneamento fiscal": what the apply will change and the field where the operator types
// the confirmation word; "Aplicar" is enabled only while the word is typed.
class FiscalDeduplicationConfirmDialog final : public delmora::ModalCard {
  Q_OBJECT
 public:
  explicit FiscalDeduplicationConfirmDialog(const std::optional<FiscalDeduplicationResult>& shown,
                                            QWidget* parent = nullptr);
  AppTextInput& wordField() const { return *m_field; }
  delmora::DButton& applyButton() const { return *m_apply; }
  QString line() const;

 private:
  TextModel* m_word;
  ThemedLabel* m_line;
  AppTextInput* m_field;
  delmora::DButton* m_apply;
};

// Shows the dialog; true only when the operator confirmed, false when cancelled or dismissed.
QCoro::Task<bool> confirmDeduplicationApply(QWidget* context,
                                            std::optional<FiscalDeduplicationResult> shown);
