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
  dialogs.showDetails = [screen = QPointer(screen)](FiscalDocumentDetails details) {
    return showFiscalDocumentDetails(screen, std::move(details), [screen](const QString& text) {
      if (screen) screen->model().copy(text);
    });
  };
  dialogs.showBranches = [screen](QList<FiscalDocumentsBranch> branches,
                                  std::optional<QString> consulting) {
    return showFiscalBranches(screen, std::move(branches), std::move(consulting));
  };
  return dialogs;
}

}  // namespace

FiscalDocumentsView::FiscalDocumentsView(AppContext& context, QWidget* parent)
    : ScreenView(parent) {
  setObjectName(u"FiscalDocumentsView"_s);
  m_model = new FiscalDocumentsModel(context, dialogsOn(this), this);

  const ScreenPage page(this);
  m_scroll = page.scroll;
  m_summary = new FiscalDocumentsSummary(int(context.durations[Dur::EnginePulsePeriod].count()));
  page.column->addWidget(m_summary);
  m_list = new FiscalDocumentsGridCard(*m_model);
  page.column->addWidget(m_list);
  page.column->addStretch(1);

  renderOn(m_model, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

void FiscalDocumentsView::render() {
  m_summary->render(m_model->overview(), m_model->message());
  m_list->render();
}

bool FiscalDocumentsView::event(QEvent* event) {
  // The chips hold colours of their own: a new theme renders them again.
  if (delmora::ThemeScope::rereadsTheme(*event)) scheduleRender();
  return ScreenView::event(event);
}
