/*
 * Lays out one SPED module's screen and shows or hides its parts to match the model. Header and
 * workspace callbacks call the model; its changes, and those of the branch directory, lead back to
 * render. That method updates the header and the error card first, then either stops with the
 * loading or empty card or fills the panel and the workspace.
 */
#include "app/features/sped/view/sped_view.h"

#include <QVBoxLayout>
#include <utility>

#include "app/features/common/view/screen_page.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/view/sped_consolidation_panel.h"
#include "app/features/sped/view/sped_module_header.h"
#include "app/features/sped/view/sped_state_cards.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/platform/app_context.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;

// Keeps a reference to branches, which must therefore outlive the view.
SpedView::SpedView(AppContext& context, SpedModuleKind kind, const BranchDirectory& branches,
                   QWidget* parent)
    : ScreenView(parent),
      m_kind(kind),
      m_branches(branches),
      m_model(new SpedModel(context, kind, branches, this)),
      m_spedBaseUrl(context.urls.sped) {
  setObjectName(u"SpedView"_s);
  ScreenPage page(this);
  m_scroll = page.scroll;
  m_header = new SpedModuleHeader({[this] { return m_model->load(); },
                                   [this] { return m_model->consolidateToday(); },
                                   [this] { return m_model->exportTxt(); },
                                   [this](QString root) { m_model->changeCompanyRoot(root); },
                                   [this] { return m_model->openOfficialGuide(); }});
  page.column->addWidget(m_header);
  m_error = new SpedErrorCard([this] { return m_model->load(); });
  page.column->addWidget(m_error);
  m_loading = new SpedLoadingCard;
  page.column->addWidget(m_loading);
  m_empty = new SpedEmptyCard;
  page.column->addWidget(m_empty);
  m_panel = new SpedConsolidationPanel;
  page.column->addWidget(m_panel);
  m_workspace = new SpedWorkspace(
      context, [this](QString code) { m_model->selectBlock(std::move(code)); },
      [this] { return m_model->load(); });
  page.column->addWidget(m_workspace);
  page.column->addStretch(1);

  renderOn(m_model, &StatePart::changed);
  // New branches only change what the screen counts.
  renderOn(&branches, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

void SpedView::render() {
  const SpedModel& m = *m_model;
  SpedModuleHeaderInput header;
  header.title = spedModuleTitle(m_kind);
  header.subtitle = spedModuleSubtitle(m_kind);
  header.loading = m.loading();
  header.consolidating = m.consolidating();
  header.exporting = m.exporting();
  header.canConsolidate = !m.blocks().isEmpty();
  header.canExport = m.exportReady();
  header.roots = m.companyRoots();
  header.activeRoot = m.activeCnpjRoot();
  m_header->render(header);

  // Not tied to the block, so the card can stand above a panel that still has one to show.
  m_error->setVisible(m.error().has_value());
  if (m.error()) m_error->setMessage(*m.error());
  const SpedBlock* block = m.selectedBlock();
  m_loading->setVisible(m.loading());
  m_empty->setVisible(!m.loading() && !block);
  const bool shown = !m.loading() && block;
  // Set only once loading has ended, so a plain reload does not count. Say page 3 is open and a
  // load ends with no block: this turns true, the next render with a block passes true on, and the
  // one after passes false.
  if (!m.loading() && !block) m_recordsStale = true;
  m_panel->setVisible(shown);
  m_workspace->setVisible(shown);
  if (!shown) return;
  m_panel->render(
      {m.monitoredBranchCount(), m.consolidation(), m.blocks(), m.heartbeat(), m_spedBaseUrl});
  // The exchange reads and clears the flag in one step; left set, every later render would ask for
  // page 1 again.
  m_workspace->render({m.blocks(), *block, m.monitoredBranchCount(), m.moduleKey(),
                       m.activeCnpjRoot(), std::exchange(m_recordsStale, false)});
}
