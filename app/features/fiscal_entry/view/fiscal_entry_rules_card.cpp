/*
 * Builds the rules card's widgets once, then shows, hides and refills them from the Input given to
 * render; only the chips are made anew. render stores that input first, because renderForm and
 * renderChips read it from m_input, also when a resize or a theme change calls them later. A
 * resize of the form leads to arrange, which swaps the form's layout when the width crosses
 * kWideFrom and then refills the fields. Choices leave through the Actions callbacks, and the card
 * does not alter its stored input in response: the owner has to render again.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/fiscal_entry_rule_texts.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"
#include "app/helpers/app_helpers.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using delmora::DButton;
using delmora::Theme;
using delmora::withOpacity;

namespace {

constexpr int kChipMaxWidth = 520;

// The look is a function of the widget, so font and colour come from the theme in force when it is
// asked. The label has no parent yet; the caller must put it in a layout or give it one.
ThemedLabel* secondaryLine() {
  auto* label = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  // Keeps text that resembles markup from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// A field that takes a fixed width in the wide form and the whole column in the narrow one.
void fitWidth(QWidget* field, std::optional<int> width) {
  if (width) {
    field->setFixedWidth(*width);
  } else {
    // setFixedWidth sets both the minimum and the maximum, so both are released. Raising only the
    // maximum would leave a field once fixed at 240 unable to get narrower than 240.
    field->setMinimumWidth(0);
    field->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

}  // namespace

// The base receives the box look before m_color is constructed, so the lambda captures the chip
// and reads the colour when called. Fixing the colour at construction means that a new colour
// needs a new chip.
FiscalEntryRuleChip::FiscalEntryRuleChip(QString label, QString detail, QColor color,
                                         std::function<QCoro::Task<>()> onDelete, QWidget* parent)
    : TintedBox(
          [this](const QWidget*) {
            return BoxLook{withOpacity(m_color, 0.10), withOpacity(m_color, 0.35), 8};
          },
          parent),
      m_color(std::move(color)) {
  setObjectName(u"fiscalEntryRuleChip"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 2, 2, 2);
  row->setSpacing(4);
  m_label = new ElidedText([this](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(800), m_color};
  });
  m_label->setText(label);
  row->addWidget(m_label, 1);
  m_delete = new delmora::DActionButton(icon::closeRounded, u"Remover vinculo"_s);
  m_delete->setObjectName(u"fiscalEntryRuleChipDelete"_s);
  // Includes the rule's line, so the delete buttons of several chips can be told apart by name
  // alone.
  m_delete->setAccessibleName(u"Remover vinculo "_s + label);
  m_delete->setAction(std::move(onDelete));
  row->addWidget(m_delete);
  setToolTip(plainToolTip(detail));
  setAccessibleName(label);
  setAccessibleDescription(detail);
  setMaximumWidth(kChipMaxWidth);
}

// Measures the full text itself, in the same font the label uses; a change of that font must be
// made in both places. With a text of 200 and a button of 32, the width is 10 + 200 + 4 + 32 + 2 +
// 12 = 260.
QSize FiscalEntryRuleChip::sizeHint() const {
  const QSize least = TintedBox::sizeHint();
  const QMargins margins = layout()->contentsMargins();
  const int text =
      QFontMetrics(Theme::of(this).text.bodySmall.font(800)).horizontalAdvance(m_label->text());
  const int whole = margins.left() + text + layout()->spacing() + m_delete->sizeHint().width() +
                    margins.right() + 12;
  // The base's hint is a floor, but the cap is applied last and wins. A text of 500 with the same
  // button would ask for 560 and gets 520.
  return {std::min(std::max(whole, least.width()), kChipMaxWidth), least.height()};
}

QString FiscalEntryRuleChip::label() const {
  return m_label->text();
}

// Creates every widget up front, so render and the accessors can use the pointers without null
// checks. The last two calls put the form in its narrow layout and show the default input, which
// is collapsed and without branches.
FiscalEntryRulesCard::FiscalEntryRulesCard(Texts texts, Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalEntryRulesCard"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(12);

  auto* heading = new QHBoxLayout;
  heading->setSpacing(12);
  heading->addWidget(
      new SectionTitle(
          icon::accountTreeOutlined.toString(), u"Regras CFOP recebido -> entrada"_s,
          u"Cadastre aqui qual CFOP de entrada e operacao fiscal o Trelmo deve usar para cada CFOP recebido no XML."_s),
      1);
  m_expand = DButton::outlined(icon::keyboardArrowDownRounded, u"Expandir"_s);
  m_expand->setObjectName(u"fiscalEntryRulesExpand"_s);
  m_expand->setAction([this] {
    // Asks for the opposite of the last rendered state. Until the owner renders that state,
    // pressing again sends the same request.
    if (m_actions.expandedChanged) m_actions.expandedChanged(!m_input.rulesExpanded);
  });
  heading->addWidget(m_expand, 0, Qt::AlignTop);
  column.addLayout(heading);

  m_collapsed = secondaryLine();
  m_collapsed->setObjectName(u"fiscalEntryRulesCollapsed"_s);
  column.addWidget(m_collapsed);

  m_body = new QWidget;
  auto* body = new QVBoxLayout(m_body);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(12);
  m_noBranches = secondaryLine();
  m_noBranches->setText(u"Carregue as filiais do Trelmo antes de cadastrar vinculos."_s);
  body->addWidget(m_noBranches);

  m_form = new QWidget;
  m_form->setObjectName(u"fiscalEntryRuleForm"_s);
  // The form's own width decides its layout, so its resizes are watched through eventFilter rather
  // than the card's.
  m_form->installEventFilter(this);
  m_branch = new AppDropdown(u"Filial"_s, m_form);
  m_branch->setObjectName(u"fiscalEntryRuleBranch"_s);
  m_branch->setAccessibleName(u"Filial"_s);
  connect(m_branch, &AppDropdown::changed, this, [this](const QString& id) {
    if (m_actions.branchChanged) m_actions.branchChanged(id);
  });
  TextInputSpec cfop;
  cfop.label = u"CFOP recebido"_s;
  cfop.hint = u"5102"_s;
  cfop.inputHints = Qt::ImhDigitsOnly;
  // The text fields are given the caller's TextModels and Input carries no text for them, so a
  // render does not write to what the user is typing.
  m_mainCfop = new AppTextInput(texts.mainCfop, cfop, m_form);
  m_mainCfop->setObjectName(u"fiscalEntryRuleMainCfop"_s);
  cfop.label = u"CFOP de entrada"_s;
  cfop.hint = u"1102"_s;
  m_entryCfop = new AppTextInput(texts.entryCfop, cfop, m_form);
  m_entryCfop->setObjectName(u"fiscalEntryRuleEntryCfop"_s);
  m_operation = new AppDropdown(u"Operacao do Trelmo"_s, m_form);
  m_operation->setObjectName(u"fiscalEntryRuleOperation"_s);
  m_operation->setAccessibleName(u"Operacao do Trelmo"_s);
  connect(m_operation, &AppDropdown::changed, this, [this](const QString& key) {
    if (!m_actions.operationChanged) return;
    // The dropdown reports only a key, which is looked up among the operations last listed for the
    // shown branch. A key found there sends the whole option; one not found sends nullopt, meaning
    // no choice.
    for (const FiscalEntryOperationOption& option : std::as_const(m_branchOperations))
      if (operationOptionKey(option) == key) return m_actions.operationChanged(option);
    m_actions.operationChanged(std::nullopt);
  });
  m_noOperations = secondaryLine();
  // The wide layout leaves this line out, so no layout can be relied on to adopt it; the form is
  // made its parent directly.
  m_noOperations->setParent(m_form);
  m_noOperations->setText(u"Nao ha operacoes ativas para esta filial no Trelmo."_s);
  m_mode = new AppDropdown(u"Tratamento do ICMS/CST"_s, m_form);
  m_mode->setObjectName(u"fiscalEntryRuleMode"_s);
  m_mode->setAccessibleName(u"Tratamento do ICMS/CST"_s);
  // The modes do not depend on the input, so they are filled once here and renderForm only selects
  // among them.
  QList<delmora::DDropdownItem> modes;
  for (const QString& mode : fiscalTaxRuleModes())
    modes.append({mode, fiscalTaxRuleModeLabel(mode),
                  (mode == kXmlTaxRuleMode ? icon::descriptionOutlined : icon::inventory2Outlined)
                      .toString()});
  m_mode->setItems(std::move(modes));
  connect(m_mode, &AppDropdown::changed, this, [this](const QString& mode) {
    if (m_actions.taxRuleModeChanged) m_actions.taxRuleModeChanged(mode);
  });
  TextInputSpec suppliers;
  suppliers.label = u"Fornecedores que usam regra do produto"_s;
  suppliers.hint = u"CNPJ/CPF separados por virgula"_s;
  suppliers.maxLength = 400;
  m_suppliers = new AppTextInput(texts.supplierDocuments, suppliers, m_form);
  m_suppliers->setObjectName(u"fiscalEntryRuleSuppliers"_s);
  m_save = new DButton(u"Salvar"_s, delmora::DButtonVariant::Filled, m_form);
  m_save->setIconName(icon::saveOutlined);
  m_save->setObjectName(u"fiscalEntryRuleSave"_s);
  m_save->setAction([this]() -> QCoro::Task<> {
    // Without a save callback the task ends at once; with one it ends when the owner's task does.
    if (m_actions.save) co_await m_actions.save();
  });
  body->addWidget(m_form);

  InlineLoadingLook rulesWait;
  rulesWait.color = [](const QWidget* w) { return paletteAt(w).success; };
  rulesWait.text = InlineLoadingLook::Text::Medium;
  rulesWait.wraps = true;
  rulesWait.spacing = 8;
  rulesWait.verticalMargin = 0;
  m_rulesLoading = new InlineLoadingState(u"Carregando regras CFOP cadastradas..."_s, rulesWait);
  body->addWidget(m_rulesLoading);
  m_noRules = secondaryLine();
  m_noRules->setObjectName(u"fiscalEntryRulesListLine"_s);
  m_noRules->setText(u"Nenhum vinculo cadastrado ainda."_s);
  body->addWidget(m_noRules);
  m_chipHolder = new QWidget;
  m_chipFlow = new WrapLayout(8, 8, m_chipHolder);
  m_chipFlow->setContentsMargins(0, 0, 0, 0);
  body->addWidget(m_chipHolder);
  column.addWidget(m_body);
  // The layout comes first so the form has one before its first resize event. render then brings
  // the visibility of every part in line with m_input.
  arrange(false);
  render(m_input);
}

QWidget& FiscalEntryRulesCard::noBranchesLine() const {
  return *m_noBranches;
}

QWidget& FiscalEntryRulesCard::noOperationsLine() const {
  return *m_noOperations;
}

QString FiscalEntryRulesCard::collapsedLine() const {
  // isVisibleTo asks whether the line would show if the card did, so the answer is right even
  // before the card is on screen.
  return m_collapsed->isVisibleTo(this) ? m_collapsed->text() : QString();
}

QString FiscalEntryRulesCard::listLine() const {
  // Both lines sit inside the body, so a collapsed card gives an empty string whatever the rules
  // are.
  if (m_rulesLoading->isVisibleTo(this)) return m_rulesLoading->message();
  return m_noRules->isVisibleTo(this) ? m_noRules->text() : QString();
}

void FiscalEntryRulesCard::arrange(bool wide) {
  // m_wide starts out false, so without m_arranged the constructor's arrange(false) would return
  // here and leave the form with no layout. Later calls with an unchanged width class stop here,
  // including those from resizes that the new layout itself causes.
  if (m_arranged && wide == m_wide) return;
  m_arranged = true;
  m_wide = wide;
  // A widget accepts a new layout only once the old one is gone. Deleting the layout takes its
  // nested rows with it but leaves the fields, which belong to the form.
  delete m_form->layout();
  // The operation and supplier fields get no fixed width, since they take up the stretch of the
  // two wide rows.
  fitWidth(m_branch, wide ? std::optional(240) : std::nullopt);
  fitWidth(m_mainCfop, wide ? std::optional(150) : std::nullopt);
  fitWidth(m_entryCfop, wide ? std::optional(150) : std::nullopt);
  fitWidth(m_mode, wide ? std::optional(400) : std::nullopt);
  m_save->setLabel(m_input.savingRule ? u"Salvando"_s : wide ? u"Salvar"_s : u"Salvar vinculo"_s);
  if (wide) {
    auto* rows = new QVBoxLayout(m_form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    first->addWidget(m_branch);
    first->addWidget(m_mainCfop);
    first->addWidget(m_entryCfop);
    first->addWidget(m_operation, 1);
    first->addWidget(m_save, 0, Qt::AlignBottom);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    second->addWidget(m_mode);
    second->addWidget(m_suppliers, 1);
    rows->addLayout(first);
    rows->addLayout(second);
    // In no wide row, the line would otherwise stay where the narrow layout last put it, over the
    // other fields. The dropdown's hint tells the same in this form.
    m_noOperations->hide();
  } else {
    auto* rows = new QVBoxLayout(m_form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (QWidget* field : {static_cast<QWidget*>(m_branch), static_cast<QWidget*>(m_mainCfop),
                           static_cast<QWidget*>(m_entryCfop), static_cast<QWidget*>(m_operation),
                           static_cast<QWidget*>(m_noOperations), static_cast<QWidget*>(m_mode),
                           static_cast<QWidget*>(m_suppliers)})
      rows->addWidget(field);
    rows->addWidget(m_save, 0, Qt::AlignLeft);
  }
  // The save label and the line about missing operations depend on m_wide, so the fields are
  // refilled after each change of layout.
  renderForm();
}

void FiscalEntryRulesCard::render(const Input& input) {
  m_input = input;
  const bool expanded = input.rulesExpanded;
  m_expand->setLabel(expanded ? u"Retrair"_s : u"Expandir"_s);
  m_expand->setIconName(expanded ? icon::keyboardArrowUpRounded : icon::keyboardArrowDownRounded);
  m_expand->setAccessibleName(m_expand->label());
  m_collapsed->setText(rulesSummaryLine(input.rulesLoading, input.rules.size()));
  m_collapsed->setVisible(!expanded);
  m_body->setVisible(expanded);
  // The request to load branches and the form exclude each other: with no branches there is
  // nothing to attach a rule to.
  m_noBranches->setVisible(input.branches.isEmpty());
  m_form->setVisible(!input.branches.isEmpty());
  renderForm();
  renderChips();
}

// Refills the form from m_input and m_wide, so it can run after a render or a new layout alike.
void FiscalEntryRulesCard::renderForm() {
  const Input& in = m_input;
  // The branch shown: the form's when listed, else the first.
  QString shown;
  for (const BranchConfig& branch : in.branches)
    if (branch.id == in.ruleBranchId) shown = branch.id;
  // With branches 3 and 5 and a stored id of 7, branch 3 is shown and its operations are listed
  // below. The fallback is local and is not written back to m_input.
  if (shown.isEmpty() && !in.branches.isEmpty()) shown = in.branches.first().id;
  QList<delmora::DDropdownItem> branches;
  for (const BranchConfig& branch : in.branches)
    branches.append({branch.id,
                     branchDisplayName(branch).isEmpty() ? branch.id : branchDisplayName(branch),
                     icon::storefrontOutlined.toString()});
  m_branch->setItems(std::move(branches));
  m_branch->setValue(shown.isEmpty() ? std::nullopt : std::optional(shown));

  // Rebuilt together with the dropdown's items, so a key the user picks can be traced back to its
  // option.
  m_branchOperations.clear();
  QList<delmora::DDropdownItem> operations;
  std::optional<QString> chosen;
  for (const FiscalEntryOperationOption& option : in.operations) {
    if (option.branchId != shown) continue;
    m_branchOperations.append(option);
    const QString key = operationOptionKey(option);
    operations.append({key, operationOptionLabel(option), icon::receiptLongOutlined.toString()});
    // A selected key that belongs to another branch matches nothing here, so chosen stays empty
    // and the field shows no stale operation.
    if (key == in.selectedOperationKey) chosen = key;
  }
  const bool hasOperations = !m_branchOperations.isEmpty();
  m_operation->setItems(std::move(operations));
  m_operation->setValue(chosen);
  m_operation->setHint(hasOperations ? u"Escolha a operacao"_s
                                     : u"Nenhuma operacao ativa encontrada"_s);
  m_operation->setFieldEnabled(hasOperations);
  // Shown only in the narrow form, which alone has a place for it.
  m_noOperations->setVisible(!m_wide && !hasOperations);

  const QString mode = normalizedTaxRuleMode(in.taxRuleMode);
  m_mode->setValue(mode);
  // The supplier documents count only in the mode that names suppliers; in other modes the field
  // is disabled.
  m_suppliers->setFieldEnabled(mode == kProductSuppliersTaxRuleMode);

  m_save->setLabel(in.savingRule ? u"Salvando"_s : m_wide ? u"Salvar"_s : u"Salvar vinculo"_s);
  m_save->setAccessibleName(m_save->label());
  m_save->setLoading(in.savingRule);
  // Blocks a second press while a save is under way. The button comes back with the next render
  // whose savingRule is false.
  m_save->setEnabled(!in.savingRule);
}

void FiscalEntryRulesCard::renderChips() {
  const Input& in = m_input;
  // Exactly one of the three is set visible: the wait while loading, the empty line when loading
  // is over with no rules, otherwise the chips.
  m_rulesLoading->setVisible(in.rulesLoading);
  m_noRules->setVisible(!in.rulesLoading && in.rules.isEmpty());
  m_chipHolder->setVisible(!in.rulesLoading && !in.rules.isEmpty());
  // Built again only when what they show changes, so a render keeps a hovered chip.
  const AppDelmoraColors palette = paletteAt(this);
  QList<ChipLook> looks;
  // While loading the list of looks stays empty, so the old chips are dropped. Otherwise 20 rules
  // give 12 chips and 5 rules give 5.
  if (!in.rulesLoading)
    for (qsizetype i = 0; i < std::min<qsizetype>(in.rules.size(), kShownChips); ++i)
      looks.append({ruleChipLabel(in.rules[i], in.branches), ruleChipDetail(in.rules[i]),
                    in.rules[i].enabled ? palette.success : palette.disabledText});
  // The colour is part of the look, so a rule being disabled or a palette change rebuilds the
  // chips even when their texts are equal.
  if (looks == m_chipLooks && m_chips.size() == looks.size()) return;
  m_chipLooks = looks;
  // Deletion is deferred because a render can come while a chip's own delete button is still
  // handling its press. The loop below deletes only the layout's items, not the chips they hold.
  for (FiscalEntryRuleChip* chip : std::as_const(m_chips)) chip->deleteLater();
  m_chips.clear();
  while (QLayoutItem* item = m_chipFlow->takeAt(0)) delete item;
  for (qsizetype i = 0; i < looks.size(); ++i) {
    // Copied so the delete action keeps its rule after a later render replaces m_input. Index i
    // fits both lists, since looks was built from the rules in order.
    const FiscalEntryOperationRule rule = in.rules[i];
    auto* chip = new FiscalEntryRuleChip(looks[i].label, looks[i].detail, looks[i].color,
                                         [this, rule] { return m_actions.remove(rule); });
    m_chips.append(chip);
    m_chipFlow->addWidget(chip);
  }
}

bool FiscalEntryRulesCard::eventFilter(QObject* watched, QEvent* event) {
  // The event arrives after the new size is set, so width() is current: 1179 is still narrow, 1180
  // is wide. The event is then passed on, not consumed.
  if (watched == m_form && event->type() == QEvent::Resize) arrange(m_form->width() >= kWideFrom);
  return QWidget::eventFilter(watched, event);
}

bool FiscalEntryRulesCard::event(QEvent* event) {
  // The chips' colours are the theme's.
  if (delmora::ThemeScope::rereadsTheme(*event)) renderChips();
  return QWidget::event(event);
}
