#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "app/helpers/text_model.h"
#include "app/records/cfop_pending_rule.h"

// One ICMS CFOP rule as the editor holds it: the operation, the CST profile and three texts the
// row's fields are bound to. While the profile is "normal" or "st" the CST text is that profile's
// fixed list; only a "custom" rule's list belongs to the operator.
class EditableIcmsCfopRule final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(EditableIcmsCfopRule)
 public:
  EditableIcmsCfopRule(QString operation, const QString& cfopEstadual,
                       const QString& cfopInterestadual, const std::optional<QString>& profile,
                       const QString& csts, QObject* parent = nullptr);

  // From a normalised rule object; a missing operation is "V".
  static EditableIcmsCfopRule* fromMap(const nlohmann::ordered_json& rule, QObject* parent);
  // Empty CFOPs, the normal profile with its list, operation "V".
  static EditableIcmsCfopRule* blank(QObject* parent);
  // The suggestion's operation and CSTs, under the profile they fit, with empty CFOPs.
  static EditableIcmsCfopRule* fromPending(const CfopPendingRule& pending, QObject* parent);

  const QString& operation() const { return m_operation; }
  void setOperation(QString operation) { m_operation = std::move(operation); }
  const QString& cstProfile() const { return m_cstProfile; }
  // Choosing "normal" or "st" replaces the CST text with that profile's list; "custom" keeps it.
  void setCstProfile(const QString& profile);

  TextModel& cfopEstadual() { return m_cfopEstadual; }
  TextModel& cfopInterestadual() { return m_cfopInterestadual; }
  TextModel& csts() { return m_csts; }
  const TextModel& cfopEstadual() const { return m_cfopEstadual; }
  const TextModel& cfopInterestadual() const { return m_cfopInterestadual; }
  const TextModel& csts() const { return m_csts; }

  // The CSTs the rule stands for: a custom rule's typed list, else the profile's fixed one.
  QStringList effectiveCsts() const;
  // The normalised rule object; a rule carries no direction.
  nlohmann::ordered_json toMap() const;

 signals:
  // One of the three texts changed.
  void edited();

 private:
  QString m_operation;
  QString m_cstProfile;
  TextModel m_cfopEstadual, m_cfopInterestadual, m_csts;
};
