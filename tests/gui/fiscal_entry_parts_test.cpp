/*
 * Renders separate pieces of the fiscal entry screen in a themed window and compares their texts,
 * colours, enabled states and layout with the input given. The header, donut and rules card tests
 * place a widget at a fixed width, pass an input to render() and read the accessors; PartsTest
 * supplies the window, the resizing and the wait for painting. RulesCardTest adds builders for
 * branches, operations and rules. The queue tiles have no accessors to read, so they are compared
 * as grabbed images from a real list view.
 */
#include <gtest/gtest.h>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <numbers>

#include "app/features/fiscal_entry/model/fiscal_entry_queue_rows.h"
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"
#include "app/features/fiscal_entry/view/fiscal_entry_header.h"
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_tile_delegate.h"
#include "app/helpers/text_model.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/plain_tool_tip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"
#include "tests/gui/field_names.h"
#include "tests/gui/render_wait.h"

// The fiscal entry screen's header, summary donut and rules card drawn offscreen on their own,
// at the widths where their layouts change.

using namespace Qt::StringLiterals;

namespace {

// 0.035 radians turned into degrees, about 2.005. It is the opening left in the ring when a single
// segment is drawn.
constexpr double kGapDegrees = 0.035 * 180 / std::numbers::pi;

// A themed window holding one component at a given width.
class PartsTest : public testing::Test {
 protected:
  // Aligned to the top left, the column keeps its natural size there and is not stretched over the
  // 1000 px height of the window.
  void SetUp() override { layout->setAlignment(Qt::AlignTop | Qt::AlignLeft); }

  // Adding the widget to the layout hands it to the window as its parent, which is why tests pass
  // a bare new and keep a reference. The width is fixed on the widget itself, as the window never
  // gets narrower than 400 and could not set a smaller one. Failures are reported with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  template <class W>
  W& place(W* widget, int width) {
    layout->addWidget(widget);
    widget->setFixedWidth(width);
    window.resize(std::max(width, 400), 1000);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    return *widget;
  }

  // Sets the widget's width before the window's and then waits for a paint, so layout flags read
  // after the call belong to the new width. Other widgets in the column keep their own fixed
  // widths.
  void resizeTo(QWidget& widget, int width) {
    widget.setFixedWidth(width);
    window.resize(std::max(width, 400), 1000);
    settle();
  }

  // What the last change queued has run and is drawn.
  void settle() { ASSERT_TRUE(paintedAfter(window)); }

  // Read from the window on every call, so after a theme change it gives the new colours; a test
  // that needs the old ones has to keep a copy.
  AppDelmoraColors palette() const { return paletteAt(&window); }

  ThemedWindow window;
  // Initialised from window, so it must stay declared after it.
  QVBoxLayout* layout = &window.column();
};

// The position in counts decides label and tone, and the expected legends follow this order.
// Positions 0 and 2 share the warning tone, so colour alone does not tell those two apart.
QList<FiscalEntryDonutCount> seven(std::array<qint64, 7> counts) {
  return {{u"CFOP sem operacao"_s, counts[0], Tone::Warning},
          {u"Aguardando produto"_s, counts[1], Tone::Danger},
          {u"Revisar ICMS"_s, counts[2], Tone::Warning},
          {u"Prontas para lancar"_s, counts[3], Tone::Success},
          {u"Rejeitadas"_s, counts[4], Tone::DangerContainer},
          {u"Ja lancadas"_s, counts[5], Tone::Brand},
          {u"Lancadas hoje"_s, counts[6], Tone::Info}};
}

QStringList legendTexts(const FiscalEntryDonutSummary& summary) {
  QStringList texts;
  for (const FiscalEntryDonutLegendItem* item : summary.legend()) texts << item->text();
  return texts;
}

}  // namespace

TEST_F(PartsTest, HeaderButtonsFollowTheFourFlags) {
  auto& header = place(new FiscalEntryHeader({}), 1200);
  struct Row {
    const char* name;
    // The flags are given in another order than the buttons: loading, syncing, uploading,
    // launching. The refresh button therefore answers to the first flag and the sync button to the
    // second.
    FiscalEntryHeaderInput input;
    // Enabled: sync, upload, launch, refresh.
    std::array<bool, 4> enabled;
    std::array<QString, 4> labels;
  };
  const QString idle[] = {u"Consultar classificadas"_s, u"Enviar XML a Brivex"_s,
                          u"Importar XML no Trelmo"_s, u"Atualizar"_s};
  // Every busy row disables the button of its own action, but the further buttons it blocks
  // differ: launching leaves only sync enabled, while loading blocks nothing but refresh.
  const Row rows[] = {
      {"idle", {}, {true, true, true, true}, {idle[0], idle[1], idle[2], idle[3]}},
      {"syncing",
       {false, true, false, false},
       {false, false, true, true},
       {u"Consultando"_s, idle[1], idle[2], idle[3]}},
      {"uploading",
       {false, false, true, false},
       {true, false, true, false},
       {idle[0], u"Enviando XML"_s, idle[2], idle[3]}},
      {"launching",
       {false, false, false, true},
       {true, false, false, false},
       {idle[0], idle[1], u"Lancando entrada"_s, idle[3]}},
      {"loading",
       {true, false, false, false},
       {true, true, true, false},
       {idle[0], idle[1], idle[2], u"Atualizando"_s}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One header goes through all the rows, so each render must also undo the last one, such as
    // giving the sync button its idle label back after "Consultando".
    header.render(row.input);
    delmora::DButton* buttons[] = {&header.syncButton(), &header.uploadButton(),
                                   &header.launchButton(), &header.refreshButton()};
    const bool loading[] = {row.input.syncing, row.input.uploadingXml, row.input.launchingXml,
                            row.input.loading};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(buttons[i]->isEnabled(), row.enabled[i]) << i;
      EXPECT_EQ(buttons[i]->label(), row.labels[i]) << i;
      EXPECT_EQ(buttons[i]->loading(), loading[i]) << i;
    }
    EXPECT_TRUE(header.helpButton().isEnabled());
  }
  // The expected text goes through plainToolTip as well, because the button holds the converted
  // form and not the bare sentence.
  EXPECT_EQ(
      header.uploadButton().toolTip(),
      plainToolTip(
          u"Envia o XML para o Coletor XML da Brivex (POST /coletor/xml) para processamento antes da escrituração."_s));
}

TEST_F(PartsTest, HeaderAndSummaryStackBelow760) {
  // The header switches on its own width, so 760 and 759 can be set directly, while the summary
  // needs its padding added.
  auto& header = place(new FiscalEntryHeader({}), 760);
  auto& summary = place(new FiscalEntryDonutSummary, 760);
  EXPECT_TRUE(header.titleBesideButtons());
  resizeTo(header, 759);
  EXPECT_FALSE(header.titleBesideButtons());
  // The summary's own content is narrower than the card by its padding.
  const int padding = summary.width() - summary.content().width();
  // The limit applies to the content: a card of 760 + padding has exactly 760 inside and still
  // sets the chart beside the texts, and one pixel less stacks them.
  resizeTo(summary, 760 + padding);
  EXPECT_TRUE(summary.chartBesideTexts());
  resizeTo(summary, 759 + padding);
  EXPECT_FALSE(summary.chartBesideTexts());
}

TEST_F(PartsTest, TheDonutShowsTheSegmentsAboveZeroOrTheEmptyRing) {
  auto& summary = place(new FiscalEntryDonutSummary, 1200);
  const DonutChartOptions ring = DonutChartOptions::gappedRing(palette().border);

  // The three inputs are the queue count for the centre, the number launched today for the line,
  // and the seven counts for ring and legend.
  summary.render({0, 0, seven({0, 0, 0, 0, 0, 0, 0})});
  EXPECT_EQ(summary.chart().options(), ring);
  EXPECT_TRUE(summary.chart().segments().isEmpty());
  // donutRing works out the arcs for a 150 by 150 area without painting, so angles and stroke can
  // be compared as numbers. With no segments it gives one closed arc of 360 degrees in the border
  // colour, without a gap.
  DonutRing drawn = donutRing(summary.chart().segments(), summary.chart().options(), {150, 150});
  EXPECT_DOUBLE_EQ(drawn.stroke, 18);
  ASSERT_EQ(drawn.arcs.size(), 1);
  EXPECT_DOUBLE_EQ(drawn.arcs[0].sweepDegrees, 360);
  EXPECT_EQ(drawn.arcs[0].color, palette().border);
  EXPECT_EQ(summary.line(), u"Nenhuma nota pendente ou lancada hoje pelo monitor.");
  // With all counts at zero the legend would be empty, so a single entry in the success colour
  // stands in.
  EXPECT_EQ(legendTexts(summary), QStringList{u"Sem pendencias: 0"_s});
  EXPECT_EQ(summary.legend()[0]->color(), palette().success);
  EXPECT_EQ(summary.centreText(), u"0");

  // Only invoices launched today: one arc in the info colour, the queue count still 0.
  summary.render({0, 3, seven({0, 0, 0, 0, 0, 0, 3})});
  ASSERT_EQ(summary.chart().segments().size(), 1);
  EXPECT_EQ(summary.chart().segments()[0].color, palette().info);
  drawn = donutRing(summary.chart().segments(), summary.chart().options(), {150, 150});
  ASSERT_EQ(drawn.arcs.size(), 1);
  // Even a lone segment gives up one gap, so it sweeps about 360 - 2.005 = 357.995 degrees, unlike
  // the closed empty ring.
  EXPECT_NEAR(drawn.arcs[0].sweepDegrees, 360 - kGapDegrees, 1e-9);
  EXPECT_EQ(summary.line(), u"3 lancada(s) hoje pelo monitor.");
  EXPECT_EQ(summary.centreText(), u"0");

  // Zeros are neither drawn nor listed; the others keep their order and colours.
  summary.render({41, 2, seven({5, 0, 1, 0, 4, 7, 2})});
  const QList<DonutSegment>& segments = summary.chart().segments();
  ASSERT_EQ(segments.size(), 5);
  EXPECT_EQ(segments[0], (DonutSegment{5, palette().warning}));
  // Dropping the two zeros moves the sixth count, 7, to index 3. Its tone is Brand, and the
  // expected colour is written out here.
  EXPECT_EQ(segments[3], (DonutSegment{7, QColor(0x0F, 0x7C, 0x66)}));
  EXPECT_EQ(legendTexts(summary),
            (QStringList{u"CFOP sem operacao: 5"_s, u"Revisar ICMS: 1"_s, u"Rejeitadas: 4"_s,
                         u"Ja lancadas: 7"_s, u"Lancadas hoje: 2"_s}));
  // The centre shows the first input as given: the seven counts add up to 19, not 41.
  EXPECT_EQ(summary.centreText(), u"41");
  EXPECT_EQ(summary.line(), u"2 lancada(s) hoje pelo monitor.");
}

// A theme change walks every widget of the window, the legend's among them: the ring and the
// dots take the new colours, and the legend's entries stay the same widgets.
TEST_F(PartsTest, AThemeChangeRecoloursTheDonutAndKeepsItsLegend) {
  auto& summary = place(new FiscalEntryDonutSummary, 1200);
  summary.render({41, 2, seven({5, 0, 1, 0, 4, 7, 2})});
  const QList<FiscalEntryDonutLegendItem*> shown = summary.legend();
  // A QPointer turns null when its widget is deleted. A plain pointer could still compare equal if
  // a rebuilt entry landed at the same address, and the test would miss the rebuild.
  QList<QPointer<FiscalEntryDonutLegendItem>> kept(shown.begin(), shown.end());
  const AppDelmoraColors light = palette();

  delmora::Theme dark = AppDelmoraTheme::forBrightness(delmora::Brightness::Dark);
  // Without motion the colours take their final values at once, so they can be read right after
  // setTheme with no wait for an animation.
  dark.motion = delmora::Motion::still();
  delmora::ThemeScope::on(&window)->setTheme(dark);
  const AppDelmoraColors p = palette();
  // If both themes had the same warning colour, the recolouring checks below would pass without
  // any change.
  ASSERT_NE(p.warning, light.warning);
  ASSERT_EQ(summary.legend().size(), kept.size());
  // Compared by identity, not by text: the entries must be recoloured in place.
  for (qsizetype i = 0; i < kept.size(); ++i) EXPECT_EQ(summary.legend()[i], kept[i].data()) << i;
  EXPECT_EQ(summary.chart().options(), DonutChartOptions::gappedRing(p.border));
  ASSERT_EQ(summary.chart().segments().size(), 5);
  EXPECT_EQ(summary.chart().segments()[0], (DonutSegment{5, p.warning}));
  EXPECT_EQ(summary.legend()[0]->color(), p.warning);
  EXPECT_EQ(summary.legend()[4]->color(), p.info);
  EXPECT_EQ(legendTexts(summary),
            (QStringList{u"CFOP sem operacao: 5"_s, u"Revisar ICMS: 1"_s, u"Rejeitadas: 4"_s,
                         u"Ja lancadas: 7"_s, u"Lancadas hoje: 2"_s}));
}

namespace {

class RulesCardTest : public PartsTest {
 protected:
  // The default of 1400 leaves the form more than the 1180 it needs for its wide layout, so tests
  // start from that one and must resize to see the narrow form.
  FiscalEntryRulesCard& card(int width = 1400) {
    return place(
        new FiscalEntryRulesCard({mainCfop, entryCfop, suppliers},
                                 {[this](QString id) { picked << id; }, {}, {}, {}, {}, {}}),
        width);
  }

  static BranchConfig branch(QString id, QString name) {
    BranchConfig b;
    b.id = std::move(id);
    b.name = std::move(name);
    return b;
  }

  // The values make the expected texts easy to derive: id 1 of branch 1 gets the key "1|1" and the
  // label "10 - Compra 1 (E)", as the code is ten times the id.
  static FiscalEntryOperationOption operation(QString branchId, qint64 id) {
    FiscalEntryOperationOption o;
    o.branchId = std::move(branchId);
    o.id = id;
    o.code = id * 10;
    o.description = u"Compra "_s + QString::number(id);
    o.type = u"E"_s;
    return o;
  }

  // Received codes count up from 5100, so the first chip is known to read 5100. No tax mode is set
  // on the rule, and the chip then shows "tributacao do XML".
  static QList<FiscalEntryOperationRule> rules(int count, bool enabled = true) {
    QList<FiscalEntryOperationRule> list;
    for (int i = 0; i < count; ++i) {
      FiscalEntryOperationRule rule;
      rule.id = i + 1;
      rule.branchId = u"1"_s;
      rule.mainCfop = QString::number(5100 + i);
      rule.entryCfop = u"1102"_s;
      rule.trelmoOperationId = 12;
      rule.enabled = enabled;
      list.append(rule);
    }
    return list;
  }

  // Branch 1 has one operation and branch 2 has two, so the list of keys shows which branch the
  // form has filtered by.
  FiscalEntryRulesCardInput twoBranches() {
    FiscalEntryRulesCardInput input;
    input.branches = {branch(u"1"_s, u"Loja Centro"_s), branch(u"2"_s, u"Loja Norte"_s)};
    input.operations = {operation(u"1"_s, 1), operation(u"2"_s, 2), operation(u"2"_s, 3)};
    input.rulesExpanded = true;
    input.taxRuleMode = u"xml"_s;
    return input;
  }

  TextModel mainCfop, entryCfop, suppliers;
  QStringList picked;
};

// Keeps the dropdown's order, so comparing the result checks the order of the options as well as
// their presence.
QStringList itemValues(const AppDropdown& field) {
  QStringList values;
  for (const delmora::DDropdownItem& item : field.dropdown()->items()) values << item.value;
  return values;
}

}  // namespace

TEST_F(RulesCardTest, CollapsedItShowsOneLine) {
  FiscalEntryRulesCard& c = card();
  FiscalEntryRulesCardInput input;
  input.rulesLoading = true;
  c.render(input);
  EXPECT_EQ(c.collapsedLine(), u"Carregando regras CFOP cadastradas...");
  input.rulesLoading = false;
  input.rules = rules(15);
  c.render(input);
  EXPECT_EQ(c.collapsedLine(),
            u"15 vinculo(s) cadastrado(s). Expanda para cadastrar ou editar regras.");
  EXPECT_EQ(c.expandButton().label(), u"Expandir");
  EXPECT_FALSE(c.form().isVisible());
  // The collapsed card may either have made no chips yet or keep them hidden; both are accepted.
  EXPECT_TRUE(c.chips().isEmpty() || !c.chips()[0]->isVisible());
  input.rulesExpanded = true;
  c.render(input);
  EXPECT_EQ(c.expandButton().label(), u"Retrair");
  EXPECT_EQ(c.collapsedLine(), u"");
  // Of the 15 rules only the first kShownChips get a chip, so the constant and not the rule count
  // is expected.
  EXPECT_EQ(c.chips().size(), FiscalEntryRulesCard::kShownChips);
}

TEST_F(RulesCardTest, WithoutBranchesTheFormGivesWayAndTheChipsStay) {
  FiscalEntryRulesCard& c = card();
  FiscalEntryRulesCardInput input;
  input.rulesExpanded = true;
  // The rules are disabled ones, which is why their chips take the disabled text colour; the
  // enabled rule rendered next turns to the success colour.
  input.rules = rules(2, false);
  c.render(input);
  EXPECT_TRUE(c.noBranchesLine().isVisible());
  EXPECT_FALSE(c.form().isVisible());
  ASSERT_EQ(c.chips().size(), 2);
  EXPECT_EQ(c.chips()[0]->color(), palette().disabledText);
  EXPECT_EQ(c.chips()[0]->label(), u"1 | recebido 5100 -> entrada 1102 -> 12 | tributacao do XML");
  input.rules = rules(1);
  c.render(input);
  ASSERT_EQ(c.chips().size(), 1);
  EXPECT_EQ(c.chips()[0]->color(), palette().success);
  // An empty rule list has its own line, shown while the form is still replaced for want of
  // branches.
  input.rules.clear();
  c.render(input);
  EXPECT_EQ(c.listLine(), u"Nenhum vinculo cadastrado ainda.");
}

TEST_F(RulesCardTest, TheFormShowsTheBranchItWillSaveAndThatBranchsOperations) {
  FiscalEntryRulesCard& c = card();
  FiscalEntryRulesCardInput input = twoBranches();
  // Neither an empty id nor "9" is among the branches, and in both cases the form falls back to
  // the first one, "1".
  for (const QString& unlisted : {u""_s, u"9"_s}) {
    input.ruleBranchId = unlisted;
    input.selectedOperationKey = u"2|2"_s;  // another branch's: not shown
    c.render(input);
    settle();
    EXPECT_EQ(c.branchField().dropdown()->value(), u"1");
    EXPECT_EQ(itemValues(c.operationField()), QStringList{u"1|1"_s});
    // The key "2|2" is not among the options of branch 1, so the field shows its hint and no
    // value, yet stays enabled because there is an operation to pick.
    EXPECT_EQ(c.operationField().dropdown()->value(), std::nullopt);
    EXPECT_EQ(c.operationField().dropdown()->hint(), u"Escolha a operacao");
    EXPECT_TRUE(c.operationField().dropdown()->fieldEnabled());
  }
  EXPECT_EQ(c.operationField().dropdown()->items()[0].label, u"10 - Compra 1 (E)");
  // The selected key was never cleared from the input: once branch 2 is shown, "2|2" is among the
  // options again and becomes the value.
  input.ruleBranchId = u"2"_s;
  c.render(input);
  EXPECT_EQ(itemValues(c.operationField()), (QStringList{u"2|2"_s, u"2|3"_s}));
  EXPECT_EQ(c.operationField().dropdown()->value(), u"2|2");

  // A branch without operations: disabled with its hint, and the line in the narrow form only.
  input.operations = {operation(u"2"_s, 2)};
  input.ruleBranchId = u"1"_s;
  c.render(input);
  EXPECT_FALSE(c.operationField().dropdown()->fieldEnabled());
  EXPECT_EQ(c.operationField().dropdown()->hint(), u"Nenhuma operacao ativa encontrada");
  EXPECT_FALSE(c.noOperationsLine().isVisible());
  // 800 is below the 1180 limit, so the form turns narrow; the same input that hid the line in the
  // wide form now shows it.
  resizeTo(c, 800);
  EXPECT_FALSE(c.wide());
  EXPECT_TRUE(c.noOperationsLine().isVisible());
}

TEST_F(RulesCardTest, TheSuppliersInputOnlyForTheSuppliersModeAndTheSaveWhileSaving) {
  FiscalEntryRulesCard& c = card();
  FiscalEntryRulesCardInput input = twoBranches();
  suppliers.setText(u"12345678000195"_s);
  for (const auto& [mode, enabled] :
       {std::pair(u"product_suppliers"_s, true), std::pair(u"product_all"_s, false),
        std::pair(u"xml"_s, false), std::pair(u"outro"_s, false)}) {
    input.taxRuleMode = mode;
    c.render(input);
    EXPECT_EQ(c.suppliersField().input()->fieldEnabled(), enabled) << mode.toStdString();
    // The two product modes are shown as given. "xml" shows itself, and a mode the dropdown does
    // not know, such as "outro", is shown as "xml" too.
    EXPECT_EQ(c.modeField().dropdown()->value(),
              enabled ? mode : (mode == u"product_all" ? mode : u"xml"_s));
  }
  // Disabling the field must not wipe what was typed, so the suppliers are still there after three
  // modes that do not use them.
  EXPECT_EQ(suppliers.text(), u"12345678000195");
  EXPECT_EQ(c.saveButton().label(), u"Salvar");
  // Saving changes the button in three ways at once: its label, its loading mark and its enabled
  // state, which blocks a second press.
  input.savingRule = true;
  c.render(input);
  EXPECT_EQ(c.saveButton().label(), u"Salvando");
  EXPECT_TRUE(c.saveButton().loading());
  EXPECT_FALSE(c.saveButton().isEnabled());
}

TEST_F(RulesCardTest, EachFieldOfTheFormIsNamedByItsLabelAndDescribedByItsHint) {
  FiscalEntryRulesCard& c = card();
  c.render(twoBranches());
  // Collected from the form alone, so controls elsewhere on the card do not enter the comparison,
  // which also fixes the order of the six labels.
  const auto fields = shownLabelsAndReadNames(c.form());
  EXPECT_EQ(labelsOf(fields), (QStringList{u"Filial"_s, u"CFOP recebido"_s, u"CFOP de entrada"_s,
                                           u"Operacao do Trelmo"_s, u"Tratamento do ICMS/CST"_s,
                                           u"Fornecedores que usam regra do produto"_s}));
  EXPECT_EQ(misnamed(fields), QStringList());
  const struct {
    AppTextInput& field;
    QString hint;
  } hints[] = {{c.mainCfopField(), u"5102"_s},
               {c.entryCfopField(), u"1102"_s},
               {c.suppliersField(), u"CNPJ/CPF separados por virgula"_s}};
  // The hint is read from the inner line edit, the widget that takes the focus, and must reach a
  // screen reader as the description while the label stays the name.
  for (const auto& h : hints)
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(h.field.lineEdit())->text(QAccessible::Description),
        h.hint);
}

TEST_F(RulesCardTest, TheFormIsWideFrom1180) {
  FiscalEntryRulesCard& c = card(1400);
  c.render(twoBranches());
  settle();
  // Measured while the card is laid out at 1400; the limit applies to the form's width, so the
  // padding is added to reach exactly 1180 and then 1179.
  const int padding = c.width() - c.form().width();
  resizeTo(c, 1180 + padding);
  EXPECT_TRUE(c.wide());
  EXPECT_EQ(c.saveButton().label(), u"Salvar");
  resizeTo(c, 1179 + padding);
  EXPECT_FALSE(c.wide());
  EXPECT_EQ(c.saveButton().label(), u"Salvar vinculo");
  // The narrow form is one column: the save button under the operation.
  EXPECT_GT(c.saveButton().y(), c.operationField().y());
}

namespace {

// The id also serves as the number, so two documents differ in their tile even with equal supplier
// and reason.
FiscalEntryDocument queuedDocument(qint64 id, QString supplier, QString reason) {
  FiscalEntryDocument document;
  document.id = id;
  document.branchId = u"1"_s;
  document.branchName = u"Delmora Centro"_s;
  document.supplierName = std::move(supplier);
  document.workflowStatus = u"waiting_product_link"_s;
  document.reason = std::move(reason);
  document.mainCfop = u"5102"_s;
  document.series = u"1"_s;
  document.number = QString::number(id);
  return document;
}

// A queue list over its own rows and tile delegate, as the documents card sets them up.
struct QueueWindow {
  // The size is fixed for list and window alike, so tiles grabbed from two instances have the same
  // width and can be compared pixel by pixel.
  QueueWindow() : list(&window), delegate(queue, &list) {
    list.setModel(&queue);
    list.setItemDelegate(&delegate);
    list.setGeometry(0, 0, 900, 600);
    window.resize(900, 600);
  }
  // Waits for a paint first, so that the row's rectangle and its picture both come from the
  // current documents. The rectangle is in viewport coordinates, hence the grab from the viewport
  // and not from the list.
  QImage tile(int row) {
    EXPECT_TRUE(paintedAfter(window));
    return list.viewport()->grab(list.visualRect(queue.index(row))).toImage();
  }
  // The order of the members matters: they are destroyed from the last to the first. The list, a
  // child of window, is thus gone before the window, which would otherwise try to delete a member,
  // and the delegate goes before the queue and list it was built with.
  ThemedWindow window;
  FiscalEntryQueueRows queue;
  QListView list;
  FiscalEntryTileDelegate delegate;
};

}  // namespace

// The tiles keep their sizes and pictures between frames: a new reply must replace both.
TEST(FiscalEntryQueueTiles, ANewReplyRedrawsAndResizesTheTilesItKept) {
  QueueWindow shown;
  shown.queue.setDocuments({queuedDocument(1, u"Fornecedor Alfa"_s, u"Curto."_s),
                            queuedDocument(2, u"Fornecedor Beta"_s, u"Curto."_s)});
  shown.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
  // Grabbing here also makes the delegate draw and measure the first reply, so there is something
  // kept that the second one has to replace.
  const QImage before = shown.tile(0);
  const int shortHeight = shown.list.visualRect(shown.queue.index(0)).height();

  // The ids stay 1 and 2 while the first document gets another supplier and a much longer reason.
  // A tile looked up by id or row alone would come out with its old picture and height.
  const QList<FiscalEntryDocument> reply = {
      queuedDocument(1, u"Frigorifico Vale Verde"_s,
                     u"Item 1: produto 7891000100103 nao localizado no Trelmo. Item 2: produto "
                     u"7891000100110 possui vinculo fornecedor-produto inativo. Item 3: produto "
                     u"7891000100127 sem cadastro de fracao para este fornecedor."_s),
      queuedDocument(2, u"Fornecedor Beta"_s, u"Curto."_s)};
  shown.queue.setDocuments(reply);
  const QImage after = shown.tile(0);
  EXPECT_GT(shown.list.visualRect(shown.queue.index(0)).height(), shortHeight);
  EXPECT_NE(after, before);

  // Drawn as a list that never saw the first reply draws it.
  QueueWindow fresh;
  fresh.queue.setDocuments(reply);
  fresh.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh.window));
  // A picture that merely differs from the old one could still mix old and new parts. Equality
  // with a list that has only known this reply rules that out.
  EXPECT_EQ(after, fresh.tile(0));
}
