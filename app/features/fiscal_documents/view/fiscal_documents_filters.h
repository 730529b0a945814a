#pragma once

#include <QList>
#include <QWidget>

class AppDropdown;
class AppTextInput;
class FiscalDocumentsModel;
class TextModel;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// The filter controls in one wrapping flow: from 980 wide each at its own width; narrower, each
// on a line of its own except the series and number fields.
class FiscalDocumentsFilters final : public QWidget {
  Q_OBJECT
 public:
  explicit FiscalDocumentsFilters(FiscalDocumentsModel& model, QWidget* parent = nullptr);
  void render();

  AppDropdown& branch() const { return *m_branch; }
  AppDropdown& manifestation() const { return *m_manifestation; }
  AppDropdown& file() const { return *m_file; }
  AppDropdown& documentModel() const { return *m_modelChoice; }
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

  FiscalDocumentsModel& m_model;
  AppDropdown* m_branch;
  AppDropdown* m_manifestation;
  AppDropdown* m_file;
  AppDropdown* m_modelChoice;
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
