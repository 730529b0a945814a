/*
 * Puts the scope, preview and apply of the tax rule clean-up on screen, with its result and a
 * typed confirmation. The controls write to the model and never to each other; the model's changed
 * signal brings the panel's render(), which sets every control from the model again. The model is
 * given a callback that opens the confirmation dialog and yields a yes or no, so the model itself
 * holds no dialog code. A result goes on to the summary, which rebuilds its table only when the
 * rows differ.
 */
#include "app/features/settings/view/fiscal_deduplication_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/features/settings/model/fiscal_deduplication_model.h"
#include "app/features/settings/model/settings_card_texts.h"
#include "app/features/settings/view/settings_card_widgets.h"
#include "app/helpers/text_model.h"
#include "app/state/branches/branch_directory.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/dialogs/dialog_widgets.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {

// Limits the table only: with 30 groups it has 12 rows, while the metrics still show the result's
// own totals.
constexpr int kShownGroups = 12;

// The weight is captured by value because the returned closure is used after this call has ended.
TextLookOf cellLook(int weight) {
  return [weight](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(weight), paletteAt(w).textPrimary};
  };
}

}  // namespace

FiscalDeduplicationSummary::FiscalDeduplicationSummary(QWidget* parent) : QWidget(parent) {
  setObjectName(u"fiscalDeduplicationSummary"_s);
  setAccessibleName(u"Resultado do saneamento"_s);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new TintedBox([](const QWidget* w) {
    return BoxLook{Qt::transparent, paletteAt(w).border, 8};
  });
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  // The margin of 1 keeps the contents off the frame's border, and the band's corner radius of 7
  // is the frame's 8 less that margin.
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);

  auto* band = new TintedBox([](const QWidget* w) {
    const QColor fill = paletteAt(w).inputFill;
    return BoxLook{fill, fill, 7};
  });
  auto* metrics = new QHBoxLayout(band);
  metrics->setContentsMargins(12, 10, 12, 10);
  metrics->setSpacing(12);
  // render() fills these by position, so its list of values must keep this order.
  for (const QString& label : {u"Grupos"_s, u"Produtos"_s, u"Excluidas"_s, u"Estado"_s}) {
    auto* metric = new QWidget;
    metric->setFixedWidth(110);
    metric->setAccessibleName(label);
    auto* stack = new QVBoxLayout(metric);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(new ThemedLabel(label, [](const QWidget* w) {
      return TextLook{Theme::of(w).text.labelSmall.font(700), paletteAt(w).textMuted};
    }));
    auto* value = new ThemedLabel(QString(), [](const QWidget* w) {
      return TextLook{Theme::of(w).text.titleMedium.font(800), paletteAt(w).textPrimary};
    });
    stack->addWidget(value);
    m_metrics.append(value);
    metrics->addWidget(metric);
  }
  metrics->addStretch(1);
  column->addWidget(band);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(u"deduplicationGroupsScroll"_s);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // No vertical bar is needed because render() fixes the area's height to that of its rows.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  m_table = new QWidget;
  m_table->setAccessibleName(u"Grupos de tributacoes duplicadas"_s);
  // The Tab stop that scrolls the groups sideways is heard as the groups it holds.
  scroll->setAccessibleName(m_table->accessibleName());
  // With a resizable widget the table fills a wider area; below 560 it stops shrinking and the
  // area scrolls sideways.
  m_table->setMinimumWidth(560);
  m_grid = new QGridLayout(m_table);
  m_grid->setContentsMargins(12, 10, 12, 10);
  m_grid->setHorizontalSpacing(16);
  m_grid->setVerticalSpacing(8);
  // setWidget() turns on the table's background filling, so switching it off has to come after
  // this call.
  scroll->setWidget(m_table);
  scroll->viewport()->setAutoFillBackground(false);
  m_table->setAutoFillBackground(false);
  column->addWidget(scroll);
  m_tableScroll = scroll;
  m_empty = new InlineEmptyState(icon::checkCircle.toString(),
                                 u"Nenhuma duplicidade encontrada para os filtros atuais."_s);
  // The holder carries the margins, so hiding it takes away the note and the space around it
  // together.
  m_emptyHolder = new QWidget;
  auto* emptyColumn = new QVBoxLayout(m_emptyHolder);
  emptyColumn->setContentsMargins(12, 12, 12, 12);
  emptyColumn->addWidget(m_empty);
  column->addWidget(m_emptyHolder);
}

void FiscalDeduplicationSummary::render(const FiscalDeduplicationResult& result) {
  const QStringList values{
      QString::number(result.groupsFound), QString::number(result.productsMoved),
      QString::number(result.rulesExcluded), result.applied ? u"Aplicado"_s : u"Previa"_s};
  for (int i = 0; i < m_metrics.size(); ++i) m_metrics[i]->setText(values[i]);

  QList<QStringList> rows;
  // The template argument is spelled out because the limit is an int and the list size a
  // qsizetype. Five groups give 5 rows, thirty give 12.
  for (qsizetype i = 0; i < std::min<qsizetype>(kShownGroups, result.groups.size()); ++i) {
    const FiscalDeduplicationGroup& group = result.groups[i];
    rows.append({deduplicationTaxTypeLabel(group.taxType), QString::number(group.codFilial),
                 QString::number(group.survivorId), QString::number(group.duplicateRules),
                 QString::number(group.productsToMove)});
  }
  // Visibility is set ahead of the early return below, so it is right even when the rows haven't
  // changed.
  const bool hasGroups = !result.groups.isEmpty();
  m_tableScroll->setVisible(hasGroups);
  m_emptyHolder->setVisible(!hasGroups);
  // On a first result without groups the new rows equal the still empty m_rows; the count check
  // lets the header be built even then. Later equal rows leave the cells as they are.
  if (rows == m_rows && m_grid->count() > 0) return;
  m_rows = rows;
  // takeAt() hands over the layout item but not its widget, which remains a child of the table, so
  // both are deleted. The loop ends when the grid is empty and takeAt() returns null.
  while (QLayoutItem* item = m_grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QStringList header{u"Tipo"_s, u"Filial"_s, u"Manter"_s, u"Excluir"_s, u"Produtos"_s};
  for (int c = 0; c < header.size(); ++c) {
    auto* label = new ThemedLabel(header[c], [](const QWidget* w) {
      return TextLook{Theme::of(w).text.labelSmall.font(800), paletteAt(w).textMuted};
    });
    m_grid->addWidget(label, 0, c);
  }
  // Grid row 0 is the header, so data row r lands in r + 1. The first column is set in the heavier
  // weight.
  for (int r = 0; r < m_rows.size(); ++r)
    for (int c = 0; c < m_rows[r].size(); ++c)
      m_grid->addWidget(new ThemedLabel(m_rows[r][c], cellLook(c == 0 ? 700 : 500)), r + 1, c);
  // The first column takes two of the six stretch parts and the other four take one each.
  m_grid->setColumnStretch(0, 2);
  for (int c = 1; c < header.size(); ++c) m_grid->setColumnStretch(c, 1);
  // The area scrolls sideways only: it is as tall as its rows, with room for the scroll bar.
  // The new cells count for that height at once, not when the event loop shows them.
  for (int i = 0; i < m_grid->count(); ++i) m_grid->itemAt(i)->widget()->setVisible(true);
  // The cast holds because the constructor stores a QScrollArea in this member; the header keeps
  // it as a plain QWidget.
  auto* scroll = static_cast<QScrollArea*>(m_tableScroll);
  m_tableScroll->setFixedHeight(m_table->sizeHint().height() +
                                scroll->horizontalScrollBar()->sizeHint().height());
}

QStringList FiscalDeduplicationSummary::metricValues() const {
  QStringList values;
  for (const ThemedLabel* metric : m_metrics) values << metric->text();
  return values;
}

FiscalDeduplicationPanel::FiscalDeduplicationPanel(AppContext& context,
                                                   const BranchDirectory& branches, QWidget* parent)
    : QWidget(parent), m_branches(branches) {
  setObjectName(u"FiscalDeduplicationPanel"_s);
  // The callback passes the panel as the context by which the modal host is found, so it must only
  // run while the panel exists.
  m_model = new FiscalDeduplicationModel(
      context, branches,
      [this](std::optional<FiscalDeduplicationResult> shown) {
        return confirmDeduplicationApply(this, std::move(shown));
      },
      this);
  QVBoxLayout& column = settingsCardColumn(
      this, icon::deleteSweepOutlined, u"Saneamento de tributacoes duplicadas"_s,
      u"Unifica ICMS e PIS/COFINS equivalentes e exclui os cadastros repetidos."_s);

  auto* controls = new QWidget;
  auto* row = new SwitchLayout(940, 12, controls);
  row->setContentsMargins(0, 0, 0, 0);
  m_branch = new SettingsBranchChoice(
      u"Filial de cadastro"_s, u"Todas as filiais"_s, 300,
      [this](const QString& value) { m_model->setRegistrationBranch(value); },
      u"deduplicationBranch"_s);
  addBottomAligned(*row, m_branch->dropdown(), 0);
  m_icms = settingsSwitch(
      u"ICMS"_s, {}, [this](bool on) { m_model->setIncludeIcms(on); }, u"deduplicationIcms"_s);
  m_icms->setFixedWidth(142);
  m_pisCofins = settingsSwitch(
      u"PIS/COFINS"_s, {}, [this](bool on) { m_model->setIncludePisCofins(on); },
      u"deduplicationPisCofins"_s);
  m_pisCofins->setFixedWidth(180);
  addBottomAligned(*row, m_icms, 0);
  addBottomAligned(*row, m_pisCofins, 0);
  m_preview = settingsButton(
      icon::search, u"Gerar previa"_s, DButtonVariant::Filled,
      [this] { return m_model->runPreview(); }, u"deduplicationPreview"_s);
  m_apply = settingsButton(
      icon::doneAll, u"Aplicar"_s, DButtonVariant::Outlined, [this] { return m_model->apply(); },
      u"deduplicationApply"_s);
  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(10);
  buttonRow->addStretch(1);
  buttonRow->addWidget(m_preview);
  buttonRow->addWidget(m_apply);
  addBottomAligned(*row, buttons, 1);
  column.addWidget(controls);

  m_message = new InlineInfoState(icon::infoOutline.toString(), QString());
  m_message->setObjectName(u"deduplicationMessage"_s);
  column.addSpacing(12);
  column.addWidget(m_message);
  m_summary = new FiscalDeduplicationSummary;
  column.addSpacing(12);
  column.addWidget(m_summary);

  // Branches can change without the model doing so, hence the second connection: the branch choice
  // lists what the directory holds. The direct call afterwards fills the controls for the first
  // time, since the signals tell only of later changes.
  connect(m_model, &StatePart::changed, this, &FiscalDeduplicationPanel::render);
  connect(&branches, &StatePart::changed, this, &FiscalDeduplicationPanel::render);
  render();
}

// The child objects are still alive while this body runs, so the model can be told here; QWidget's
// own destructor deletes children afterwards.
FiscalDeduplicationPanel::~FiscalDeduplicationPanel() {
  // A run still on its way finds the panel gone.
  m_model->markLeft();
}

void FiscalDeduplicationPanel::render() {
  const FiscalDeduplicationModel& m = *m_model;
  const bool busy = m.busy();
  // The scope is locked during a preview or an apply, so the choices on screen can't drift from
  // those of the run.
  m_branch->render(m_branches.branches(), m.registrationBranch(), !busy);
  m_icms->setValue(m.includeIcms());
  m_pisCofins->setValue(m.includePisCofins());
  m_icms->setFieldEnabled(!busy);
  m_pisCofins->setFieldEnabled(!busy);
  renderSettingsButton(*m_preview, m.previewing(), u"Gerar previa"_s, u"Conferindo"_s, !busy);
  // This button stays enabled while its own apply runs, unlike the preview button, which is
  // disabled by either kind of run.
  renderSettingsButton(*m_apply, m.applying(), u"Aplicar"_s, u"Aplicando"_s,
                       m.canApply() || m.applying());
  // Trimming decides only whether the line is shown, so a message of spaces alone hides it; the
  // text set below is the untrimmed one.
  const QString message = m.message().trimmed();
  m_message->setVisible(!message.isEmpty());
  m_message->setMessage(m.message());
  // Without a result the summary is hidden but not cleared, so it must not be read as current
  // while hidden.
  m_summary->setVisible(m.result().has_value());
  if (m.result()) m_summary->render(*m.result());
}

FiscalDeduplicationConfirmDialog::FiscalDeduplicationConfirmDialog(
    const std::optional<FiscalDeduplicationResult>& shown, QWidget* parent)
    : ModalCard(u"Aplicar saneamento fiscal"_s, parent) {
  setObjectName(u"fiscalDeduplicationConfirmDialog"_s);
  setAccessibleName(u"Aplicar saneamento fiscal"_s);
  setMinimumWidth(440);
  // The field keeps its text in this model, which therefore has to exist before the field is made.
  m_word = new TextModel(QString(), this);
  // Without a result both counts fall back to 0, and the last argument tells that case apart from
  // a result whose counts really are 0.
  m_line = dialogMessage(deduplicationConfirmationLine(
      shown ? shown->productsMoved : 0, shown ? shown->rulesExcluded : 0, shown.has_value()));
  content()->addWidget(m_line);
  TextInputSpec spec;
  spec.label = u"Digite SANEAR"_s;
  m_field = new AppTextInput(*m_word, spec);
  m_field->setObjectName(u"deduplicationConfirmWord"_s);
  m_field->setAccessibleName(spec.label);
  if (QLineEdit* line = m_field->lineEdit()) line->setAccessibleName(spec.label);
  content()->addWidget(m_field);
  addDialogAction(*this, u"Cancelar"_s, DButtonVariant::Text, [](ModalCard& c) {
    c.answer(false);
  })->setObjectName(u"dialogCancel"_s);
  // The word is checked again on the press, so a yes doesn't rest on the button's enabled state
  // alone.
  m_apply = addDialogAction(*this, u"Aplicar"_s, DButtonVariant::Filled, [this](ModalCard& c) {
    if (confirmsDeduplication(m_word->text())) c.answer(true);
  });
  m_apply->setObjectName(u"dialogConfirm"_s);
  m_apply->setIconName(icon::doneAll);
  // The word starts empty and its changed signal comes only with an edit, so the starting state is
  // set by hand.
  m_apply->setEnabled(false);
  setDefaultButton(m_apply);
  connect(m_word, &TextModel::changed, this,
          [this] { m_apply->setEnabled(confirmsDeduplication(m_word->text())); });
  setInitialFocus(m_field->lineEdit());
}

QString FiscalDeduplicationConfirmDialog::line() const {
  return m_line->text();
}

// The result is taken by value so that it belongs to the coroutine and not to a caller that may be
// gone. The context is used only to find the host before the wait, and the host takes over the
// dialog.
QCoro::Task<bool> confirmDeduplicationApply(QWidget* context,
                                            std::optional<FiscalDeduplicationResult> shown) {
  auto dialog = std::make_unique<FiscalDeduplicationConfirmDialog>(shown);
  const std::optional<QVariant> answer =
      co_await delmora::ModalHost::of(context).show(std::move(dialog));
  // No answer at all and an answer of false both end as false; only the confirm button's true
  // passes.
  co_return answer && answer->toBool();
}

// Defined here because the header only forward-declares SettingsBranchChoice, and calling it needs
// the full type.
AppDropdown& FiscalDeduplicationPanel::branchChoice() const {
  return *m_branch->dropdown();
}
