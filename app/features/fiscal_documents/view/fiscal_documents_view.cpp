/*
 * Builds the screen's column and joins the model to its two cards. User actions leave the list
 * card as callbacks that call the model; the model's changed signal leads back to render, which
 * hands both cards the current values. The model is created before the cards because the callbacks
 * and the filter texts come from it, and it is started only once rendering is hooked up. Dialogs
 * travel the other way, as functions the model receives at construction.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_view.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/screen_page.h"
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/view/fiscal_branches_dialog.h"
#include "app/features/fiscal_documents/view/fiscal_document_details_dialog.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid_card.h"
#include "app/features/fiscal_documents/view/fiscal_documents_summary.h"
#include "app/platform/app_context.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace {

// The screen's dialogs, opened over its window; the details copy through the screen's model
// while the screen is there.
FiscalDocumentsDialogs dialogsOn(FiscalDocumentsView* screen) {
  FiscalDocumentsDialogs dialogs;
  // The capture holds a QPointer, which turns null when the screen is destroyed. A details dialog
  // may still be asked to copy after that; the test inside then drops the copy instead of reaching
  // a dead model.
  dialogs.showDetails = [screen = QPointer(screen)](FiscalDocumentDetails details) {
    return showFiscalDocumentDetails(screen, std::move(details), [screen](const QString& text) {
      if (screen) screen->model().copy(text);
    });
  };
  // Nothing calls back into the screen from this dialog, so a plain pointer is held; the function
  // must be called while the screen lives.
  dialogs.showBranches = [screen](QList<FiscalDocumentsBranch> branches, QSet<QString> consulting) {
    return showFiscalBranches(screen, std::move(branches), std::move(consulting));
  };
  return dialogs;
}

// The card's controls on the screen's model.
FiscalDocumentsGridCardActions cardActions(FiscalDocumentsModel& m) {
  FiscalDocumentsGridCardActions actions;
  // Members are filled by position, so this order must follow the declaration of the grid's
  // actions. The lambdas hold the model by reference and must not run once it is gone.
  actions.grid = {
      [&m](const QString& key, bool ticked) { m.toggleSelected(key, ticked); },
      [&m](bool ticked) { m.selectAll(ticked); },
      [&m](const FiscalDocumentItem& d) { m.viewDocumentDetails(d); },
      [&m](const FiscalDocumentItem& d, const QString& kind) { m.downloadDocument(d, kind); },
      [&m](const FiscalDocumentItem& d, const QString& code) { m.manifestDocument(d, code); },
      [&m](const QString& text) { m.copy(text); }};
  // Five text setters stand in a row with the same signature, then three for flags: swapping two
  // of a kind would still compile and filter by the wrong field.
  actions.filters = {[&m](const QString& v) { m.setBranchFilter(v); },
                     [&m](const QString& v) { m.setManifestationFilter(v); },
                     [&m](const QString& v) { m.setFileFilter(v); },
                     [&m](const QString& v) { m.setDocumentKindFilter(v); },
                     [&m](const QString& v) { m.setFiscalEntryFilter(v); },
                     [&m](bool v) { m.setHideParticipantEntryDocuments(v); },
                     [&m](bool v) { m.setHideEventFiles(v); },
                     [&m](bool v) { m.setHideSefazSummaries(v); },
                     [&m] { return m.applyFilters(); },
                     [&m] { return m.clearFilters(); }};
  actions.toggleFilters = [&m] { m.toggleFiltersExpanded(); };
  actions.runFiscalEntryAction = [&m](QString action) {
    return m.runFiscalEntryAction(std::move(action));
  };
  actions.downloadSelected = [&m](QString kind) {
    return m.downloadSelectedDocuments(std::move(kind));
  };
  actions.consultReadyBranches = [&m] { return m.consultReadyBranches(); };
  actions.showMonitoredBranches = [&m] { m.showMonitoredBranches(); };
  actions.refresh = [&m] { return m.loadOverview(true); };
  actions.goToPage = [&m](qint64 page) { m.goToDocumentsPage(page); };
  actions.changePageSize = [&m](qint64 size) { m.changeDocumentsPageSize(size); };
  return actions;
}

}  // namespace

FiscalDocumentsView::FiscalDocumentsView(AppContext& context, QWidget* parent)
    : ScreenView(parent) {
  setObjectName(u"FiscalDocumentsView"_s);
  // dialogsOn only stores the pointer, so passing a view still under construction is fine here.
  m_model = new FiscalDocumentsModel(context, dialogsOn(this), this);

  const ScreenPage page(this);
  m_scroll = page.scroll;
  m_summary = new FiscalDocumentsSummary(int(context.durations[Dur::EnginePulsePeriod].count()));
  page.column->addWidget(m_summary);
  m_list = new FiscalDocumentsGridCard(cardActions(*m_model),
                                       {m_model->accessKeyText(), m_model->issuerText(),
                                        m_model->seriesText(), m_model->numberText()});
  page.column->addWidget(m_list);
  // The stretch takes the height left over, which keeps the cards at the top when they are shorter
  // than the window.
  page.column->addStretch(1);

  // Hooked up before start, so that a change made while starting already leads to a render. The
  // scheduleRender after it asks for the first one even if start signals nothing.
  renderOn(m_model, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

// Reads everything from the model again and keeps no copy, so it may run any number of times. The
// list's values are one aggregate filled by position.
void FiscalDocumentsView::render() {
  const FiscalDocumentsModel& m = *m_model;
  m_summary->render(m.overview(), m.message());
  m_list->render({m.shownOverview(), m.overviewVersion(), m.filtersAsTyped(), m.filtersExpanded(),
                  m.selectedKeys(), m.selectAllState(), m.runningAction(), m.consultingAll(),
                  m.loading(), m.manifestingKeys(), m.detailsKey()});
}

// The event goes on to the base class whatever its kind: the theme test adds a render and consumes
// nothing.
bool FiscalDocumentsView::event(QEvent* event) {
  // The chips hold colours of their own: a new theme renders them again.
  if (delmora::ThemeScope::rereadsTheme(*event)) scheduleRender();
  return ScreenView::event(event);
}
