/*
 * Builds the filter controls and carries values both ways: a change in a dropdown or switch calls
 * its action at once, and render() writes the filters in force back into the controls. The four
 * text fields work on the caller's TextModels, so render() leaves them alone; the button or the
 * Return key applies them. resizeEvent() chooses between wide and stacked widths and applyWidths()
 * sets them.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_filters.h"

#include <QLineEdit>

#include "app/features/fiscal_documents/model/fiscal_documents_filter_choices.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
using delmora::DDropdownItem;

namespace {

constexpr int kFiltersWideFrom = 980;

QList<DDropdownItem> filterItemsOf(const QList<FilterChoice>& choices) {
  QList<DDropdownItem> items;
  for (const FilterChoice& choice : choices) items.append({choice.value, choice.label, {}});
  return items;
}

AppDropdown* dropdown(const QString& label, const QList<FilterChoice>& choices) {
  auto* field = new AppDropdown(label);
  field->setItems(filterItemsOf(choices));
  field->setAccessibleName(label);
  return field;
}

QWidget* switchBox(delmora::DSwitchToggle* toggle) {
  auto* box = new TintedBox(paletteBox(&AppDelmoraColors::inputFill, 8));
  box->setFixedHeight(40);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(10, 0, 6, 0);
  layout->addWidget(toggle);
  return box;
}

}  // namespace

AppTextInput* FiscalDocumentsFilters::textField(QString label, TextModel& text) {
  TextInputSpec spec;
  spec.label = label;
  auto* field = new AppTextInput(text, spec);
  field->setAccessibleName(label);
  // Return starts the same action as the apply button, but the task it gives back is dropped here,
  // so nothing in this class waits for it.
  if (QLineEdit* line = field->lineEdit())
    connect(line, &QLineEdit::returnPressed, this, [this] { m_actions.apply(); });
  return field;
}

// The actions are called without a test, and calling an empty std::function throws, so the caller
// must fill in all of them. The branch list starts empty and gets its first items from render().
FiscalDocumentsFilters::FiscalDocumentsFilters(FiscalDocumentsFiltersActions actions,
                                               FiscalDocumentsFilterTexts texts, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalDocumentsFilters"_s);
  auto* flow = new WrapLayout(12, 10, this);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setRowAlignment(Qt::AlignBottom);

  m_branch = dropdown(u"Filial"_s, {});
  m_manifestation = dropdown(u"Manifestacao"_s, manifestationChoices());
  m_file = dropdown(u"Arquivo"_s, fileChoices());
  m_kindChoice = dropdown(u"Modelo"_s, documentKindChoices());
  m_fiscalEntry = dropdown(u"Escrituracao"_s, fiscalEntryChoices());
  connect(m_branch, &AppDropdown::changed, this,
          [this](const QString& v) { m_actions.setBranch(v); });
  connect(m_manifestation, &AppDropdown::changed, this,
          [this](const QString& v) { m_actions.setManifestation(v); });
  connect(m_file, &AppDropdown::changed, this, [this](const QString& v) { m_actions.setFile(v); });
  connect(m_kindChoice, &AppDropdown::changed, this,
          [this](const QString& v) { m_actions.setDocumentKind(v); });
  connect(m_fiscalEntry, &AppDropdown::changed, this,
          [this](const QString& v) { m_actions.setFiscalEntry(v); });

  m_hideParticipant = new delmora::DSwitchToggle(u"Ocultar entrada do participante"_s);
  m_hideEvents = new delmora::DSwitchToggle(u"Ocultar arquivos de eventos"_s);
  m_hideSummaries = new delmora::DSwitchToggle(u"Ocultar resumo SEFAZ"_s);
  for (auto* toggle : {m_hideParticipant, m_hideEvents, m_hideSummaries})
    toggle->setAccessibleName(toggle == m_hideParticipant ? u"Ocultar entrada do participante"_s
                              : toggle == m_hideEvents    ? u"Ocultar arquivos de eventos"_s
                                                          : u"Ocultar resumo SEFAZ"_s);
  connect(m_hideParticipant, &delmora::DSwitchToggle::changed, this,
          [this](bool v) { m_actions.setHideParticipantEntryDocuments(v); });
  connect(m_hideEvents, &delmora::DSwitchToggle::changed, this,
          [this](bool v) { m_actions.setHideEventFiles(v); });
  connect(m_hideSummaries, &delmora::DSwitchToggle::changed, this,
          [this](bool v) { m_actions.setHideSefazSummaries(v); });

  m_accessKeyField = textField(u"Chave de acesso"_s, texts.accessKey);
  // This is a hint to input methods such as on-screen keyboards; it does not stop other characters
  // from being typed or pasted.
  if (QLineEdit* line = m_accessKeyField->lineEdit()) line->setInputMethodHints(Qt::ImhDigitsOnly);
  m_issuerField = textField(u"Emitente/CNPJ"_s, texts.issuer);
  m_seriesField = textField(u"Serie"_s, texts.series);
  m_numberField = textField(u"Numero"_s, texts.number);

  m_clear = delmora::DButton::outlined(delmora::icon::filterAltOffOutlined, u"Limpar"_s);
  m_clear->setAccessibleName(u"Limpar"_s);
  m_clear->setAction([this] { return m_actions.clear(); });
  m_apply = new delmora::DButton(u"Aplicar filtros"_s, delmora::DButtonVariant::Filled);
  m_apply->setIconName(delmora::icon::filterAltOutlined);
  m_apply->setAccessibleName(u"Aplicar filtros"_s);
  m_apply->setAction([this] { return m_actions.apply(); });

  // The switches are listed by the box that switchBox() puts round them, since the box is what the
  // flow places. The two buttons are left out, so applyWidths() does not touch their size.
  m_widths = {{m_branch, 250, 0},
              {m_manifestation, 210, 0},
              {m_file, 170, 0},
              {m_kindChoice, 180, 0},
              {m_fiscalEntry, 210, 0},
              {switchBox(m_hideParticipant), 285, 0},
              {switchBox(m_hideEvents), 250, 0},
              {switchBox(m_hideSummaries), 220, 0},
              {m_accessKeyField, 270, 0},
              {m_issuerField, 240, 0},
              {m_seriesField, 90, 150},
              {m_numberField, 130, 180}};
  for (const auto& [widget, wide, narrow] : m_widths) flow->addWidget(widget);
  flow->addWidget(m_clear);
  flow->addWidget(m_apply);
  applyWidths(false);
}

// Sets the fixed widths for one of the two layouts. A call for the layout already in force returns
// early unless m_widthsApplied was cleared. Stacked at 600 wide, the branch list gets 600, the
// series field 150 and the number field 180; in the wide layout they get 250, 90 and 130 whatever
// the width.
void FiscalDocumentsFilters::applyWidths(bool stacked) {
  if (m_widthsApplied && stacked == m_stacked) return;
  m_widthsApplied = true;
  m_stacked = stacked;
  const int line = std::max(1, width());
  for (const auto& [widget, wide, narrow] : m_widths) {
    if (!stacked)
      widget->setFixedWidth(wide);
    else
      widget->setFixedWidth(narrow > 0 ? narrow : line);
  }
}

void FiscalDocumentsFilters::resizeEvent(QResizeEvent* event) {
  // A width of 979 stacks and 980 does not. Clearing the flag gets past the early return in
  // applyWidths(); the wide layout needs no such pass, as its widths are constants.
  const bool stacked = width() < kFiltersWideFrom;
  if (stacked) m_widthsApplied = false;  // whole lines follow the width
  applyWidths(stacked);
  QWidget::resizeEvent(event);
}

void FiscalDocumentsFilters::render(const FiscalDocumentsFiltersInput& input) {
  const FiscalDocumentsQuery& q = input.filters;
  QList<DDropdownItem> items = filterItemsOf({anyBranchChoice()});
  QString key;
  // The separators keep neighbouring parts from running together: id 1 with name 2A and id 12 with
  // name A would otherwise give the same key.
  for (const FiscalDocumentsBranch& branch : input.branches) {
    items.append({branch.branchId, branch.branchName, {}});
    key += branch.branchId + u'\x1f' + branch.branchName + u'\x1e';
  }
  // The items are left alone while the branches are unchanged. A null m_branchItemsKey means the
  // list was not filled yet, so the first render sets the items even when there are no branches to
  // add to the first choice.
  if (key != m_branchItemsKey || m_branchItemsKey.isNull()) {
    m_branchItemsKey = key.isNull() ? u""_s : key;
    m_branch->setItems(items);
  }
  // This follows setItems(), so the value is set when its branch is already in the list.
  m_branch->setValue(q.branch);
  m_manifestation->setValue(q.manifestation);
  m_file->setValue(q.file);
  m_kindChoice->setValue(q.kindCode);
  m_fiscalEntry->setValue(q.fiscalEntry);
  m_hideParticipant->setValue(q.hideParticipantEntryDocuments);
  m_hideEvents->setValue(q.hideEventFiles);
  m_hideSummaries->setValue(q.hideSefazSummaries);
}
