/*
 * Lays out the list card from top to bottom: filter panel, action line, the grid or an empty
 * notice, and the pager. The constructor builds the widgets once through the three build methods,
 * and render() then sets what they show from a single input. Buttons call m_actions; the running,
 * loading and expanded states come back in a later input. Both rows of chips go through
 * setChips(), and filterChips() and selectionChips() read back the accessible names that render()
 * gives them.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_grid_card.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "app/features/fiscal_documents/model/fiscal_documents_grid_texts.h"
#include "app/features/fiscal_documents/view/document_look.h"
#include "app/features/fiscal_documents/view/fiscal_documents_filters.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_pager.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {

DButton* cardButton(QStringView iconName, QString label, DButtonVariant variant, QString tooltip) {
  auto* b = new DButton(label, variant);
  b->setIconName(iconName);
  b->setAccessibleName(label);
  // convertFromPlainText() turns the text into rich text, which a Qt tooltip wraps over several
  // lines instead of showing as one long line.
  if (!tooltip.isEmpty()) b->setToolTip(Qt::convertFromPlainText(tooltip));
  return b;
}

TextLookOf secondarySmall() {
  return [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  };
}

}  // namespace

// m_actions is filled first, because the filters and the grid are handed their parts of it during
// construction. The grid box and the empty notice both stand in the column, and render() shows one
// of them.
FiscalDocumentsGridCard::FiscalDocumentsGridCard(FiscalDocumentsGridCardActions actions,
                                                 FiscalDocumentsFilterTexts texts, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalDocumentsListCard"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(14);
  column.addWidget(buildFilterPanel(texts));
  column.addWidget(buildActionLine());
  m_gridBox = new TintedBox(paletteBox(&AppDelmoraColors::surface, 12));
  auto* gridLayout = new QVBoxLayout(m_gridBox);
  gridLayout->setContentsMargins(1, 1, 1, 1);
  m_grid = new FiscalDocumentsGrid(m_actions.grid);
  gridLayout->addWidget(m_grid);
  column.addWidget(m_gridBox);
  m_empty = new InlineEmptyState(icon::receiptLongOutlined.toString(),
                                 u"Nenhum documento fiscal encontrado para este filtro."_s);
  column.addWidget(m_empty);
  column.addWidget(buildPagination());
}

QWidget* FiscalDocumentsGridCard::buildFilterPanel(FiscalDocumentsFilterTexts texts) {
  auto* panel = new TintedBox(paletteBox(&AppDelmoraColors::surface, 12));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(12);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new ThemedIcon(icon::filterAltOutlined.toString(), 20,
                                 [](const QWidget* w) { return paletteAt(w).success; }),
                  0, Qt::AlignVCenter);
  head->addWidget(
      new ThemedLabel(
          u"Filtros"_s,
          [](const QWidget* w) {
            return TextLook{Theme::of(w).text.titleSmall.font(800), paletteAt(w).textPrimary};
          }),
      0, Qt::AlignVCenter);
  auto* chips = new QWidget;
  m_filterChipFlow = new WrapLayout(6, 6, chips);
  m_filterChipFlow->setContentsMargins(0, 0, 0, 0);
  // The chips take the spare width, which keeps the toggle at the right edge. The toggle is
  // aligned to the top, so it stays put when the chips wrap onto more lines.
  head->addWidget(chips, 1, Qt::AlignVCenter);
  m_toggle = DButton::outlined(icon::tuneRounded, u"Mostrar filtros"_s);
  m_toggle->setObjectName(u"fiscalFiltersToggle"_s);
  m_toggle->setAccessibleName(u"Mostrar filtros"_s);
  // This asks for the change and nothing more: the panel opens or closes when render() gets the
  // new filtersExpanded.
  m_toggle->setAction([this] { m_actions.toggleFilters(); });
  head->addWidget(m_toggle, 0, Qt::AlignTop);
  column->addLayout(head);
  m_filters = new FiscalDocumentsFilters(m_actions.filters, texts);
  // setGraphicsEffect() makes m_filters the owner of the effect; the pointer is kept so that
  // render() can animate its opacity.
  m_filtersFade = new QGraphicsOpacityEffect(m_filters);
  m_filtersFade->setOpacity(1);
  m_filters->setGraphicsEffect(m_filtersFade);
  m_filters->hide();
  column->addWidget(m_filters);
  return panel;
}

// The left part wraps and takes the spare width beside the right-hand buttons. Its flow is shared:
// the four selection buttons are added here, and setChips() later inserts the chips at place 0,
// ahead of them.
QWidget* FiscalDocumentsGridCard::buildActionLine() {
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto* left = new QWidget;
  m_selectionFlow = new WrapLayout(8, 8, left);
  m_selectionFlow->setContentsMargins(0, 0, 0, 0);
  m_selectionFlow->setRowAlignment(Qt::AlignVCenter);
  m_send = cardButton(icon::assignmentReturnedOutlined, u"Enviar p/ escrituracao"_s,
                      DButtonVariant::Filled,
                      u"Envia os XMLs selecionados para a Brivex processar na escrituração."_s);
  // The name passed on is the constant that render() compares with runningAction, which is how the
  // button comes to show its own action as running.
  m_send->setAction(
      [this] { return m_actions.runFiscalEntryAction(kSendToFiscalEntry.toString()); });
  m_launch =
      cardButton(icon::playlistAddCheck, u"Lancar no Trelmo"_s, DButtonVariant::Filled,
                 u"Inclui os XMLs selecionados na escrituração e tenta lançar direto no Trelmo."_s);
  m_launch->setAction(
      [this] { return m_actions.runFiscalEntryAction(kLaunchInTrelmo.toString()); });
  m_xml =
      cardButton(icon::descriptionOutlined, u"XML selecionadas"_s, DButtonVariant::Outlined, {});
  m_xml->setAction([this] { return m_actions.downloadSelected(kXmlDownload.toString()); });
  m_danfe =
      cardButton(icon::pictureAsPdfOutlined, u"DANFE selecionadas"_s, DButtonVariant::Outlined,
                 u"Abre um download de DANFE para cada nota selecionada."_s);
  m_danfe->setAction([this] { return m_actions.downloadSelected(kDanfeDownload.toString()); });
  for (DButton* b : {m_send, m_launch, m_xml, m_danfe}) m_selectionFlow->addWidget(b);
  row->addWidget(left, 1);

  auto* right = new QHBoxLayout;
  right->setSpacing(8);
  m_consult = cardButton(icon::cloudSyncOutlined, u"Consultar SEFAZ"_s, DButtonVariant::Filled,
                         u"Consulta a SEFAZ em todas as filiais com certificado A1 pronto."_s);
  m_consult->setAction([this] { return m_actions.consultReadyBranches(); });
  m_branches = cardButton(icon::storeOutlined, u"Filiais monitoradas"_s, DButtonVariant::Outlined,
                          u"Abre as filiais monitoradas pelo motor fiscal."_s);
  m_branches->setAction([this] { m_actions.showMonitoredBranches(); });
  m_refresh = cardButton(icon::refreshRounded, u"Atualizar"_s, DButtonVariant::Outlined,
                         u"Recarrega filiais, NSU e documentos gravados."_s);
  m_refresh->setAction([this] { return m_actions.refresh(); });
  for (DButton* b : {m_consult, m_branches, m_refresh}) right->addWidget(b, 0, Qt::AlignTop);
  row->addLayout(right);
  return line;
}

QWidget* FiscalDocumentsGridCard::buildPagination() {
  PagerLook look;
  look.moves = PagerLook::Moves::Labelled;
  look.range = secondarySmall();
  look.spacing = 10;
  // The leading :: picks the free function; inside the class the plain name would find the member
  // paginationText(), which takes no page.
  m_pagination = new ListPager(
      {::paginationText,
       [](const ListPage& page) -> QString { return u"Pagina "_s + QString::number(page.page); }},
      look, movesAtOnce([this](qint64 page) { m_actions.goToPage(page); }));
  m_pageSize = new AppDropdown(u"Por pagina"_s);
  m_pageSize->setAccessibleName(u"Por pagina"_s);
  m_pageSize->setFixedWidth(150);
  // The values must be whole numbers written as text: toLongLong() reads them on a change, and
  // render() sets the current size in the same form. A size outside these four matches no item.
  m_pageSize->setItems({{u"25"_s, u"25"_s, {}},
                        {u"50"_s, u"50"_s, {}},
                        {u"100"_s, u"100"_s, {}},
                        {u"200"_s, u"200"_s, {}}});
  connect(m_pageSize, &AppDropdown::changed, this,
          [this](const QString& size) { m_actions.changePageSize(size.toLongLong()); });
  m_pagination->addBeside(m_pageSize);
  return m_pagination;
}

// Makes the chips match the texts while reusing the widgets already there. Surplus chips are
// deleted from the end, and deleting a widget also takes it out of its layout. New ones go in at
// insertAt + i, so the chips stay together and in order: with 1 chip, 3 texts and insertAt 0, the
// first is relabelled and new ones land at places 1 and 2. There must be a tone for each text.
void FiscalDocumentsGridCard::setChips(WrapLayout* flow, QList<StatusChip*>& chips,
                                       const QStringList& texts, const QList<Tone>& tones,
                                       int insertAt) {
  while (chips.size() > texts.size()) delete chips.takeLast();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i >= chips.size()) {
      auto* chip = new StatusChip(texts[i], tones[i]);
      chips.append(chip);
      flow->insertWidget(insertAt + int(i), chip);
    }
    chips[i]->setLabel(texts[i]);
    chips[i]->setTone(tones[i]);
  }
}

QStringList FiscalDocumentsGridCard::filterChips() const {
  QStringList texts;
  for (StatusChip* chip : m_filterChips) texts << chip->accessibleName();
  return texts;
}

QStringList FiscalDocumentsGridCard::selectionChips() const {
  QStringList texts;
  for (StatusChip* chip : m_selectionChips) texts << chip->accessibleName();
  return texts;
}

QString FiscalDocumentsGridCard::paginationText() const {
  return m_pagination->rangeText();
}

delmora::DPressable& FiscalDocumentsGridCard::previousButton() const {
  return m_pagination->previous();
}

delmora::DPressable& FiscalDocumentsGridCard::nextButton() const {
  return m_pagination->next();
}

StatusChip& FiscalDocumentsGridCard::pageChip() const {
  return *m_pagination->pageChip();
}

void FiscalDocumentsGridCard::render(const FiscalDocumentsGridCardInput& input) {
  const FiscalDocumentsOverview& overview = input.overview;

  QStringList labels = activeFilterLabels(input.filters, overview.branches);
  QList<Tone> tones(labels.size(), Tone::Info);
  // The placeholder goes into both lists, because setChips() reads labels and tones by the same
  // index.
  if (labels.isEmpty()) {
    labels << u"Sem filtros ativos"_s;
    tones << Tone::Secondary;
  }
  setChips(m_filterChipFlow, m_filterChips, labels, tones, 0);
  // setChips() sets the visible label; the accessible name, which filterChips() reads back, is set
  // here once the chips exist.
  for (qsizetype i = 0; i < labels.size(); ++i) m_filterChips[i]->setAccessibleName(labels[i]);

  const bool expanded = input.filtersExpanded;
  m_toggle->setLabel(expanded ? u"Recolher"_s : u"Mostrar filtros"_s);
  m_toggle->setIconName(expanded ? icon::keyboardArrowUpRounded : icon::tuneRounded);
  m_toggle->setAccessibleName(m_toggle->label());
  // This acts on a change of state, not on each render; otherwise a refresh with the panel open
  // would start the fade again.
  if (expanded != m_expandedShown) {
    m_expandedShown = expanded;
    m_filters->setVisible(expanded);
    if (expanded) {
      // m_filters is the animation's parent, so it cannot outlive the panel, and DeleteWhenStopped
      // frees it at the end. Closing has no fade: the panel is hidden at once.
      auto* fade = new QPropertyAnimation(m_filtersFade, "opacity", m_filters);
      fade->setDuration(Theme::of(this).motion.contentDim);
      fade->setStartValue(0.0);
      fade->setEndValue(1.0);
      fade->setEasingCurve(QEasingCurve::OutCubic);
      fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
  }
  // This runs while the panel is hidden too, so the controls already show the current filters when
  // it opens.
  m_filters->render({input.filters, overview.branches});

  const SelectionCounts counts = SelectionCounts::of(overview.documents, input.selectedKeys);
  const QList<ChipText> chips =
      ::selectionChips(counts, overview.documents.size(), overview.documentsTotalFiltered);
  QStringList chipTexts;
  QList<Tone> chipTones;
  for (const ChipText& chip : chips) {
    chipTexts << chip.text;
    chipTones << chip.tone;
  }
  setChips(m_selectionFlow, m_selectionChips, chipTexts, chipTones, 0);
  for (qsizetype i = 0; i < chipTexts.size(); ++i)
    m_selectionChips[i]->setAccessibleName(chipTexts[i]);

  // An empty runningAction equals neither constant, so neither button shows as loading, while
  // either action running disables both. With 3 documents selected, 2 with XML, none launchable
  // and nothing running, sending and the two downloads are enabled and launching is not. The
  // downloads depend on the selection alone.
  const std::optional<QString>& running = input.runningAction;
  m_send->setEnabled(counts.withXml > 0 && !running);
  m_send->setLoading(running == kSendToFiscalEntry);
  m_send->setLabel(running == kSendToFiscalEntry ? u"Enviando"_s : u"Enviar p/ escrituracao"_s);
  m_launch->setEnabled(counts.launchable > 0 && !running);
  m_launch->setLoading(running == kLaunchInTrelmo);
  m_launch->setLabel(running == kLaunchInTrelmo ? u"Lancando"_s : u"Lancar no Trelmo"_s);
  m_xml->setEnabled(counts.selected > 0);
  m_danfe->setEnabled(counts.selected > 0);
  m_consult->setEnabled(!input.consultingAll);
  m_consult->setLoading(input.consultingAll);
  m_consult->setLabel(input.consultingAll ? u"Consultando"_s : u"Consultar SEFAZ"_s);
  m_refresh->setEnabled(!input.loading);
  m_refresh->setLoading(input.loading);
  m_refresh->setLabel(input.loading ? u"Atualizando"_s : u"Atualizar"_s);

  // The box and the notice take opposite values, so one of them is shown. The grid is rendered in
  // both cases and so is given the empty list as well.
  const bool empty = overview.documents.isEmpty();
  m_gridBox->setVisible(!empty);
  m_empty->setVisible(empty);
  m_grid->render(overview.documents, input.overviewVersion, input.selectedKeys, input.selectAll,
                 input.manifestingKeys, input.detailsKey);

  // The last value is the number of documents on this page, which can be lower than the page size.
  // Whether there is a previous page is worked out from the page itself; whether there is a next
  // one comes from the overview.
  const ListPage page{overview.documentsPage, overview.documentsPageSize,
                      overview.documentsTotalFiltered, overview.documents.size()};
  m_pagination->render(page, page.hasPrevious(), overview.documentsHasNextPage);
  m_pageSize->setValue(QString::number(overview.documentsPageSize));
}
