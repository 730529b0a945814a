#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/records/branch_config.h"
#include "app/records/lc224_product_preview.h"

class AppDropdown;
class AppTextInput;
class InlineInfoState;
class Lc224PreviewRows;
class QTableView;
class SettingsBranchChoice;
class SwitchLayout;
class TextModel;
namespace delmora {
class DButton;
}

// One NCM list of the LC 224 card: its title with "Importar CSV", what it holds, and the text.
class Lc224TextBox final : public QWidget {
  Q_OBJECT
 public:
  Lc224TextBox(const QString& title, const QString& description, TextModel& list,
               std::function<QCoro::Task<>()> import, const QString& name,
               QWidget* parent = nullptr);
  void setBoxEnabled(bool enabled);
  AppTextInput& input() const { return *m_input; }
  delmora::DButton& importButton() const { return *m_import; }

 private:
  AppTextInput* m_input;
  delmora::DButton* m_import;
};

// The two NCM lists the LC 224 card edits in place.
struct Lc224CardTexts {
  TextModel& inclusion;
  TextModel& exception;
};

// What its controls call.
struct Lc224CardActions {
  std::function<void(QString filter)> setFilter;
  std::function<QCoro::Task<>()> importInclusion;
  std::function<QCoro::Task<>()> importException;
  std::function<QCoro::Task<>()> preview;
  std::function<QCoro::Task<>()> apply;
};

// What it shows: the branches to choose the registry from and the card's state.
struct Lc224CardInput {
  QList<BranchConfig> branches;
  QString filter;
  bool previewing = false;
  bool applying = false;
  QList<Lc224ProductPreview> preview;
  QString message;
};

// "LC 224/2025": the registry used, the two NCM lists, the preview and its apply, the message and
// the products the preview reaches.
class Lc224Card final : public QWidget {
  Q_OBJECT
 public:
  Lc224Card(Lc224CardTexts texts, Lc224CardActions actions, QWidget* parent = nullptr);
  void render(const Lc224CardInput& input);

  AppDropdown& branchChoice() const;
  delmora::DButton& previewButton() const { return *m_preview; }
  delmora::DButton& applyButton() const { return *m_apply; }
  Lc224TextBox& inclusionBox() const { return *m_inclusion; }
  Lc224TextBox& exceptionBox() const { return *m_exception; }
  SwitchLayout& listsRow() const { return *m_listsRow; }
  InlineInfoState& messageBox() const { return *m_message; }
  QTableView& previewTable() const { return *m_table; }
  QWidget& previewHolder() const { return *m_tableHolder; }
  Lc224PreviewRows& previewRows() const { return *m_previewRows; }

 private:
  SettingsBranchChoice* m_branch;
  delmora::DButton* m_preview;
  delmora::DButton* m_apply;
  Lc224TextBox* m_inclusion;
  Lc224TextBox* m_exception;
  SwitchLayout* m_listsRow;
  InlineInfoState* m_message;
  QWidget* m_tableHolder;
  QTableView* m_table;
  Lc224PreviewRows* m_previewRows;
};
