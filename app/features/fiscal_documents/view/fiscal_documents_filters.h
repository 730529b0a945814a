#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"

class AppDropdown;
class AppTextInput;
class TextModel;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// What the filter controls call: a choice or a switch at once, the texts on demand.
struct FiscalDocumentsFiltersActions {
  std::function<void(const QString& value)> setBranch;
  std::function<void(const QString& value)> setManifestation;
  std::function<void(const QString& value)> setFile;
  std::function<void(const QString& value)> setDocumentKind;
  std::function<void(const QString& value)> setFiscalEntry;
  std::function<void(bool hide)> setHideParticipantEntryDocuments;
  std::function<void(bool hide)> setHideEventFiles;
  std::function<void(bool hide)> setHideSefazSummaries;
  std::function<QCoro::Task<>()> apply;
  std::function<QCoro::Task<>()> clear;
};

// The screen's texts the four fields edit in place.
struct FiscalDocumentsFilterTexts {
  TextModel& accessKey;
  TextModel& issuer;
  TextModel& series;
  TextModel& number;
};

// What the controls show: the choices and switches in force, and the branches to choose from.
struct FiscalDocumentsFiltersInput {
  FiscalDocumentsQuery filters;
  QList<FiscalDocumentsBranch> branches;
};

// The filter controls in one wrapping flow: from 980 wide each at its own width; narrower, each
// on a line of its own except the series and number fields.
class FiscalDocumentsFilters final : public QWidget {
  Q_OBJECT
 public:
  FiscalDocumentsFilters(FiscalDocumentsFiltersActions actions, FiscalDocumentsFilterTexts texts,
                         QWidget* parent = nullptr);
  void render(const FiscalDocumentsFiltersInput& input);

  AppDropdown& branch() const { return *m_branch; }
  AppDropdown& manifestation() const { return *m_manifestation; }
  AppDropdown& file() const { return *m_file; }
  AppDropdown& documentKind() const { return *m_kindChoice; }
  AppDropdown& fiscalEntry() const { return *m_fiscalEntry; }
  delmora::DSwitchToggle& hideParticipant() const { return *m_hideParticipant; }
  delmora::DSwitchToggle& hideEvents() const { return *m_hideEvents; }
  delmora::DSwitchToggle& hideSummaries() const { return *m_hideSummaries; }
  AppTextInput& number() const { return *m_numberField; }
  AppTextInput& accessKey() const { return *m_accessKeyField; }
  delmora::DButton& clearButton() const { return *m_clear; }
  delmora::DButton& applyButton() const { return *m_apply; }
  bool stacked() const { return m_stacked; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyWidths(bool stacked);
  AppTextInput* textField(QString label, TextModel& text);

  FiscalDocumentsFiltersActions m_actions;
  AppDropdown* m_branch;
  AppDropdown* m_manifestation;
  AppDropdown* m_file;
  AppDropdown* m_kindChoice;
  AppDropdown* m_fiscalEntry;
  delmora::DSwitchToggle* m_hideParticipant;
  delmora::DSwitchToggle* m_hideEvents;
  delmora::DSwitchToggle* m_hideSummaries;
  AppTextInput* m_accessKeyField;
  AppTextInput* m_issuerField;
  AppTextInput* m_seriesField;
  AppTextInput* m_numberField;
  delmora::DButton* m_clear;
  delmora::DButton* m_apply;
  // Each control with its width from 980, and its width below (0: a whole line).
  QList<std::tuple<QWidget*, int, int>> m_widths;
  bool m_stacked = false;
  bool m_widthsApplied = false;
  QString m_branchItemsKey;
};
