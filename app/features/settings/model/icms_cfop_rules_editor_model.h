#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/features/settings/model/icms_cfop_rule_row.h"
#include "app/features/settings/model/text_rows_model.h"
#include "app/records/cfop_pending_rule.h"

class TextModel;

// The ICMS CFOP rules editor's state: one row per rule of the settings' rules text.
class IcmsCfopRulesEditorModel final : public TextRowsModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(IcmsCfopRulesEditorModel)
 public:
  explicit IcmsCfopRulesEditorModel(TextModel& text, QObject* parent = nullptr);

  const QList<EditableIcmsCfopRule*>& rules() const { return m_rules; }

  void addRule();
  void addRuleFromPending(const CfopPendingRule& pending);
  void duplicateRule(const EditableIcmsCfopRule* rule);
  void removeRule(const EditableIcmsCfopRule* rule);
  void setOperation(EditableIcmsCfopRule* rule, const QString& operation);
  void setCstProfile(EditableIcmsCfopRule* rule, const QString& profile);

  // A suggestion is covered by a row of its operation with both CFOPs filled whose CSTs hold all
  // of the suggestion's; one without CSTs never is.
  bool isPendingCovered(const CfopPendingRule& pending) const;
  // The suggestions with CSTs that no row covers, in their order.
  QList<CfopPendingRule> visiblePending(const QList<CfopPendingRule>& pending) const;

 signals:
  // A row's text was edited: the text is rewritten, the rows stay.
  void ruleEdited(int index);

 private:
  std::optional<QString> readRows(const QString& text) override;
  void append(EditableIcmsCfopRule* rule);
  void addNew(EditableIcmsCfopRule* rule);
  void writeRows();
  void clearRows();

  QList<EditableIcmsCfopRule*> m_rules;
};
