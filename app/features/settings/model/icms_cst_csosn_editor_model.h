#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/features/settings/model/text_rows_model.h"
#include "app/helpers/text_model.h"

// One CST/CSOSN pair as typed: the fields show what the operator typed, the text holds the
// codes normalised to three digits.
class EditableIcmsCstCsosnMapping final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(EditableIcmsCstCsosnMapping)
 public:
  EditableIcmsCstCsosnMapping(const QString& cst, const QString& csosn, const QString& descricao,
                              QObject* parent = nullptr);

  TextModel& cst() { return m_cst; }
  TextModel& csosn() { return m_csosn; }
  TextModel& descricao() { return m_descricao; }
  nlohmann::ordered_json toMap() const;

 signals:
  void edited();

 private:
  TextModel m_cst, m_csosn, m_descricao;
};

// The CST/CSOSN equivalence editor's state: one row per pair of the settings' text; pairs still
// missing a code are left out of the text.
class IcmsCstCsosnEditorModel final : public TextRowsModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(IcmsCstCsosnEditorModel)
 public:
  explicit IcmsCstCsosnEditorModel(TextModel& text, QObject* parent = nullptr);

  const QList<EditableIcmsCstCsosnMapping*>& mappings() const { return m_mappings; }

  void addMapping();
  void removeMapping(const EditableIcmsCstCsosnMapping* mapping);
  // The default pairs in place of every row, the text in the writer's layout.
  void restoreDefaults();

 private:
  std::optional<QString> readRows(const QString& text) override;
  void append(const QString& cst, const QString& csosn, const QString& descricao);
  void writeRows();
  void clearRows();

  QList<EditableIcmsCstCsosnMapping*> m_mappings;
};
