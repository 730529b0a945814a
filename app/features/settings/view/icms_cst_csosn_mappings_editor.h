#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "app/helpers/coalesced_call.h"

class CompactIconButton;
class CompactTextField;
class EditableIcmsCstCsosnMapping;
class IcmsCstCsosnEditorModel;
class InlineEmptyState;
class InlineErrorState;
class TextModel;
class ThemedLabel;

// One pair of the equivalence table, on one line: number, CST, CSOSN, description and its
// remove button, at the header's widths from 680 wide and at narrower ones below.
class IcmsCstCsosnRowView final : public QWidget {
  Q_OBJECT
 public:
  IcmsCstCsosnRowView(EditableIcmsCstCsosnMapping& mapping, std::function<void()> remove,
                      QWidget* parent = nullptr);
  void render(int position, bool enabled);
  static bool wideAt(int width);

  CompactTextField& cst() const { return *m_cst; }
  CompactTextField& csosn() const { return *m_csosn; }
  CompactTextField& descricao() const { return *m_descricao; }
  CompactIconButton& removeButton() const { return *m_remove; }
  QSize sizeHint() const override { return {680, 36}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> m_removeAction;
  ThemedLabel* m_position;
  CompactTextField* m_cst;
  CompactTextField* m_csosn;
  CompactTextField* m_descricao;
  CompactIconButton* m_remove;
};

// The CST/CSOSN equivalence editor, in the CFOP rules editor's pattern: its header with the
// count and the add and restore buttons, the error line with the reader's message, the pairs
// table or its empty state. It owns its model for as long as it is shown.
class IcmsCstCsosnMappingsEditor final : public QWidget {
  Q_OBJECT
 public:
  explicit IcmsCstCsosnMappingsEditor(TextModel& controller, QWidget* parent = nullptr);
  ~IcmsCstCsosnMappingsEditor() override;

  void render(bool enabled);

  IcmsCstCsosnEditorModel& model() const { return *m_model; }
  const ThemedLabel& count() const { return *m_count; }
  const InlineErrorState& errorLine() const { return *m_error; }
  CompactIconButton& addButton() const { return *m_add; }
  CompactIconButton& restoreButton() const { return *m_restore; }
  const QList<IcmsCstCsosnRowView*>& rows() const { return m_rows; }
  const QWidget& table() const { return *m_table; }
  const InlineEmptyState& emptyState() const { return *m_empty; }

 private:
  void renderShown();

  IcmsCstCsosnEditorModel* m_model;
  bool m_enabled = false;
  CoalescedCall m_render;
  quint64 m_rowsVersion = ~0ull;
  ThemedLabel* m_count;
  CompactIconButton* m_add;
  CompactIconButton* m_restore;
  InlineErrorState* m_error;
  QWidget* m_table;
  QList<IcmsCstCsosnRowView*> m_rows;
  InlineEmptyState* m_empty;
};
