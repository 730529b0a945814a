/*
 * Shows a model's rules as table rows, with suggestions and an error box above them. The host's
 * render stores its inputs, lets the model reload and draws at once, while a change in the model
 * asks for a draw through m_render. Drawing compares the model's rowsVersion with the one last
 * built: a difference rebuilds the row widgets, otherwise the existing ones are refreshed in
 * place. An edit inside one rule takes a shorter path that touches just that row and the panel.
 */
#include "app/features/settings/view/icms_cfop_rules_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/settings/model/icms_cfop_rules_editor_model.h"
#include "app/features/settings/view/icms_cfop_rule_row_view.h"
#include "app/features/settings/view/icms_table_box.h"
#include "app/features/settings/view/pending_cfop_rules_panel.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

IcmsCfopRulesEditor::IcmsCfopRulesEditor(TextModel& controller, QWidget* parent)
    : QWidget(parent),
      m_model(new IcmsCfopRulesEditorModel(controller, this)),
      m_render(this, [this] { renderShown(); }) {
  setObjectName(u"IcmsCfopRulesEditor"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  m_panel = new PendingCfopRulesPanel(this);
  column->addWidget(m_panel);

  m_errorBox = new InlineErrorState(
      InlineErrorLook::Alert, icon::warningRounded.toString(),
      u"Nao foi possivel ler as regras atuais. Confira as regras salvas ou recrie a lista pelos campos abaixo."_s,
      this);
  m_errorBox->setObjectName(u"EditorErrorBox"_s);
  column->addWidget(m_errorBox);

  m_add = new CompactIconButton(icon::addRounded, u"Adicionar regra"_s, this);
  m_count = makeEditorHeader(u"Regras cadastradas"_s, m_add, *column, this);

  // The box asks the row class itself when a row is wide, so the header and the one-line rows
  // switch at the same width. The column widths must match those in the row's place.
  auto* box = new IcmsTableBox([](int width) { return IcmsCfopRuleRowView::wideAt(width); },
                               makeCompactTableHeader({{u"#"_s, 36},
                                                       {u"Operacao"_s, 126},
                                                       {u"CFOP UF"_s, 78},
                                                       {u"CFOP fora"_s, 86},
                                                       {u"CST"_s, 130},
                                                       {u"Lista de CSTs"_s, 0},
                                                       {u"Acoes"_s, 64}},
                                                      nullptr),
                               this);
  m_table = box;
  m_tableHeader = &box->header();
  column->addWidget(m_table);
  m_empty = new InlineEmptyState(
      icon::receiptLongOutlined.toString(),
      u"Nenhuma regra cadastrada. Adicione uma regra para informar operacao, CFOPs e CSTs."_s,
      this);
  column->addWidget(m_empty);
  column->addWidget(makeEditorHint(
      u"Use Normal ou ST para nao repetir listas de CST. Personalizado fica so para excecoes."_s,
      this));

  // Calling renderShown directly here could delete a row while its own duplicate or remove button
  // is still handling the click.
  connect(m_model, &StatePart::changed, this, [this] { m_render.request(); });
  // A keystroke rewrites the text and may cover a suggestion: the row and the panel follow at
  // once, the other rows stay as they are.
  connect(m_model, &IcmsCfopRulesEditorModel::ruleEdited, this, [this](int index) {
    // The model may hold a rule whose row is not built yet, so an index past the rows is skipped.
    // Index 0 is shown as number 1.
    if (index < m_rows.size()) m_rows[index]->render(index + 1, m_inputs.enabled);
    renderPanel();
  });
  // Stays off and without an action until the first renderShown supplies both.
  m_add->setEnabledAction(false, {});
}

// The model is a child of this widget, and children are deleted after this body has run, so it can
// still be called here.
IcmsCfopRulesEditor::~IcmsCfopRulesEditor() {
  m_model->markLeft();
}

// The inputs are stored first because drawing reads them, and the reload comes before drawing so
// that the version check sees the rules it brought in.
void IcmsCfopRulesEditor::render(Inputs inputs) {
  m_inputs = std::move(inputs);
  m_model->reloadIfChangedOutside();
  renderShown();
}

// Replaces the row widgets outright, so keyboard focus and the cursor position inside a row are
// lost. That is why it runs only on a new version.
void IcmsCfopRulesEditor::rebuildRows() {
  auto& table = static_cast<IcmsTableBox&>(*m_table);
  qDeleteAll(m_rows);
  m_rows.clear();
  for (EditableIcmsCfopRule* rule : m_model->rules()) {
    IcmsCfopRulesEditorModel* model = m_model;
    // The callbacks hold the rule's pointer and not its index, so they still address the same rule
    // after others are added or removed. They are valid only while the model keeps that rule.
    IcmsCfopRuleRowView::Actions actions{
        [model, rule](const QString& operation) { model->setOperation(rule, operation); },
        [model, rule](const QString& profile) { model->setCstProfile(rule, profile); },
        [model, rule] { model->duplicateRule(rule); }, [model, rule] { model->removeRule(rule); }};
    auto* row = new IcmsCfopRuleRowView(*rule, std::move(actions), &table);
    table.addRow(row);
    m_rows.append(row);
  }
  // Recorded so that the next renderShown reuses these rows.
  m_rowsVersion = m_model->rowsVersion();
}

void IcmsCfopRulesEditor::renderShown() {
  // m_rowsVersion starts at the largest quint64, a value the model's version is not expected to
  // have, so the first draw builds the rows.
  if (m_rowsVersion != m_model->rowsVersion()) rebuildRows();
  for (qsizetype i = 0; i < m_rows.size(); ++i) m_rows[i]->render(int(i) + 1, m_inputs.enabled);
  m_errorBox->setVisible(m_model->loadError().has_value());
  m_count->setText(QString::number(m_rows.size()) + u" regra(s)"_s);
  m_add->setEnabledAction(m_inputs.enabled, [model = m_model] { model->addRule(); });
  m_table->setVisible(!m_rows.isEmpty());
  m_empty->setVisible(m_rows.isEmpty());
  renderPanel();
}

// The host's full pending list stays in m_inputs and the model filters it anew on each call. An
// edit to a rule can therefore change which suggestions are listed without a new render from the
// host.
void IcmsCfopRulesEditor::renderPanel() {
  IcmsCfopRulesEditorModel* model = m_model;
  m_panel->render({model->visiblePending(m_inputs.pending), m_inputs.pendingLoading,
                   m_inputs.enabled, m_inputs.reloadPending,
                   [model](const CfopPendingRule& rule) { model->addRuleFromPending(rule); }});
}
