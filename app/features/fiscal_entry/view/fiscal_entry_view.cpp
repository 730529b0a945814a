#include "app/features/fiscal_entry/view/fiscal_entry_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/helpers/app_helpers.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/shared_visuals.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// Until the invoice dialogs are built, their buttons open a card that closes without a text.
QCoro::Task<std::optional<QString>> standInDialog(UiPort& ui, QString title) {
  ChoiceRequest request(std::move(title), {Choice(u"Fechar"_s)});
  request.message = u"Este ajuste chega em uma proxima versao desta tela."_s;
  co_await ui.choose(std::move(request));
  co_return std::nullopt;
}

// A titled card standing in for a part still to be built, with one line of what it will show.
QWidget* standInCard(QStringView iconName, const QString& title, const QString& subtitle,
                     QLabel*& line) {
  auto* card = new QWidget;
  QVBoxLayout& column = SurfaceCard::fill(card);
  column.setSpacing(8);
  column.addWidget(new SectionTitle(iconName.toString(), title, subtitle));
  line = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  column.addWidget(line);
  return card;
}

}  // namespace

FiscalEntryView::FiscalEntryView(AppContext& context, const BranchDirectory& branches,
                                 RefreshMonitorData refreshMonitorData,
                                 FinishBrivexActivity finishBrivexActivity, QWidget* parent)
    : ScreenView(parent),
      m_refreshMonitorData(refreshMonitorData),
      m_model(new FiscalEntryModel(context, branches, std::move(refreshMonitorData),
                                   std::move(finishBrivexActivity), this)) {
  setObjectName(u"FiscalEntryView"_s);
  UiPort* ui = &context.ui;
  m_model->setDialogOpeners(
      [ui](FiscalEntryDocument) { return standInDialog(*ui, u"Ajustar fracao"_s); },
      [ui](FiscalEntryDocument) { return standInDialog(*ui, u"Vincular produto"_s); });
  buildTree(context);
  renderOn(m_model, &StatePart::changed);
  renderOn(&branches, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

FiscalEntryView::~FiscalEntryView() {
  // Replies still on their way find the screen gone.
  m_model->markLeft();
}

QCoro::Task<> FiscalEntryView::runTileAction(FiscalEntryDocument document, TileAction action) {
  FiscalEntryModel& m = *m_model;
  switch (action) {
    case TileAction::Retry:
      return m.postDocumentAction(document.id, u"retry"_s);
    case TileAction::Release:
      return m.postDocumentAction(document.id, u"release"_s);
    case TileAction::LinkCfop:
      m.prepareOperationLinkFromDocument(document);
      break;
    case TileAction::ActivateProducts:
      return m.activateInactiveProducts(std::move(document));
    case TileAction::LinkProduct:
      return m.linkSupplierProduct(std::move(document));
    case TileAction::AdjustFraction:
      return m.adjustSupplierFraction(std::move(document));
    case TileAction::Launch:
      return m.launchDocumentInTrelmo(std::move(document));
    case TileAction::Remove:
      return m.removeDocumentFromQueue(std::move(document));
  }
  return []() -> QCoro::Task<> { co_return; }();
}

void FiscalEntryView::buildTree(AppContext&) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 24);
  column->setSpacing(14);
  // The stand-ins side by side, so the queue keeps most of the height.
  auto* standIns = new QWidget;
  auto* grid = new ColumnsGrid({{900, 3}, {560, 2}}, 14, 14, standIns);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(standInCard(icon::receiptLongOutlined, u"Escrituracao"_s,
                              u"Notas de compra na fila para gravacao no Trelmo."_s, m_headerLine));
  grid->addWidget(standInCard(icon::insightsOutlined, u"Resumo da fila"_s,
                              u"Notas por situacao e lancadas hoje."_s, m_summaryLine));
  grid->addWidget(standInCard(icon::accountTreeOutlined, u"Vinculos CFOP x operacao"_s,
                              u"Regras que ligam o CFOP recebido a uma operacao do Trelmo."_s,
                              m_rulesLine));
  column->addWidget(standIns);
  m_documents = new FiscalEntryDocumentsCard(
      {[this](QString filter) { m_model->setStatusFilter(std::move(filter)); },
       [this](FiscalEntryDocument document, TileAction action) {
         return runTileAction(std::move(document), action);
       },
       [this](QString value, QString label) {
         m_model->copyValue(std::move(value), std::move(label));
       }});
  column->addWidget(m_documents, 1);
}

void FiscalEntryView::render() {
  const FiscalEntryModel& m = *m_model;
  QStringList states;
  if (m.loading()) states << u"Atualizando"_s;
  if (m.syncing()) states << u"Consultando notas classificadas"_s;
  if (m.uploadingXml()) states << u"Enviando XML"_s;
  if (m.launchingXml()) states << u"Lancando XML"_s;
  m_headerLine->setText(states.isEmpty() ? u"Fila em dia com o monitor."_s : states.join(u" - "_s));

  QStringList counts{u"Na fila: "_s + QString::number(m.queueDocumentCount())};
  for (const FiscalEntryDonutCount& part : m.donutCounts())
    counts << part.label + u": "_s + QString::number(part.count);
  m_summaryLine->setText(counts.join(u" | "_s));

  const BranchConfig* shown = branchById(m.branches().branches(), m.shownRuleBranchId());
  m_rulesLine->setText((shown ? QString(u"Filial "_s + branchDisplayName(*shown))
                              : u"Carregue as filiais primeiro."_s) +
                       u" | Regras: "_s + QString::number(m.rules().size()) + u" | Operacoes: "_s +
                       QString::number(m.operations().size()) +
                       (m.rulesLoading() ? u" | Carregando"_s : u""_s));

  FiscalEntryDocumentsCard::Input input;
  input.documents = m.queueDocuments();
  input.version = m.queueVersion();
  input.statusFilter = m.statusFilter();
  input.loading = m.loading();
  input.busyDocumentId = m.activatingDocumentId();
  m_documents->render(input);
}
