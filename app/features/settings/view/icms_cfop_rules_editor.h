#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "app/helpers/coalesced_call.h"
#include "app/models/cfop_pending_rule.h"

class CompactIconButton;
class IcmsCfopRuleRowView;
class IcmsCfopRulesEditorModel;
class InlineEmptyState;
class InlineErrorState;
class PendingCfopRulesPanel;
class TextModel;
class ThemedLabel;

// The ICMS CFOP rules editor: the pending rules panel, the error box of an unreadable text, the
// rules table and its hint. It owns its model, which lives while the editor is shown; its rows
// come from the settings' rules text and every change goes straight back into it.
class IcmsCfopRulesEditor final : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    bool enabled = false;
    QList<CfopPendingRule> pending;
    bool pendingLoading = false;
    std::function<void()> reloadPending;
  };
  explicit IcmsCfopRulesEditor(TextModel& controller, QWidget* parent = nullptr);
  ~IcmsCfopRulesEditor() override;

  // The host's values for this render; the rows are read again only when the text changed
  // from outside.
  void render(Inputs inputs);

  IcmsCfopRulesEditorModel& model() const { return *m_model; }
  PendingCfopRulesPanel& pendingPanel() const { return *m_panel; }
  const InlineErrorState& errorBox() const { return *m_errorBox; }
  const ThemedLabel& count() const { return *m_count; }
  CompactIconButton& addButton() const { return *m_add; }
  const QList<IcmsCfopRuleRowView*>& rows() const { return m_rows; }
  const QWidget& table() const { return *m_table; }
  const InlineEmptyState& emptyState() const { return *m_empty; }

 private:
  void renderShown();
  void renderPanel();
  void rebuildRows();

  IcmsCfopRulesEditorModel* m_model;
  Inputs m_inputs;
  CoalescedCall m_render;
  quint64 m_rowsVersion = ~0ull;
  PendingCfopRulesPanel* m_panel;
  InlineErrorState* m_errorBox;
  ThemedLabel* m_count;
  CompactIconButton* m_add;
  QWidget* m_table;
  QWidget* m_tableHeader;
  QList<IcmsCfopRuleRowView*> m_rows;
  InlineEmptyState* m_empty;
};
