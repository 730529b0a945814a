#pragma once

#include "app/features/common/view/screen_view.h"
#include "app/features/sped/model/sped_module_kind.h"

struct AppContext;
class BranchDirectory;
class SpedConsolidationPanel;
class SpedEmptyCard;
class SpedErrorCard;
class SpedLoadingCard;
class SpedModel;
class SpedModuleHeader;
class SpedWorkspace;
class QScrollArea;

// One SPED module's screen: the header, the error card over the rest when the service failed,
// then the loading card, the empty card or the consolidation panel with the workspace. During a
// reload the workspace is only hidden, so the records preview keeps its page and its replies.
class SpedView final : public ScreenView {
  Q_OBJECT
 public:
  SpedView(AppContext& context, SpedModuleKind kind, const BranchDirectory& branches,
           QWidget* parent = nullptr);

  SpedModuleKind moduleKind() const { return m_kind; }
  const BranchDirectory& branches() const { return m_branches; }
  SpedModel& model() const { return *m_model; }
  SpedModuleHeader& header() const { return *m_header; }
  SpedErrorCard& errorCard() const { return *m_error; }
  SpedLoadingCard& loadingCard() const { return *m_loading; }
  SpedEmptyCard& emptyCard() const { return *m_empty; }
  SpedConsolidationPanel& panel() const { return *m_panel; }
  SpedWorkspace& workspace() const { return *m_workspace; }
  QScrollArea& scrollArea() const { return *m_scroll; }

 protected:
  void render() override;

 private:
  SpedModuleKind m_kind;
  const BranchDirectory& m_branches;
  SpedModel* m_model;
  QScrollArea* m_scroll;
  SpedModuleHeader* m_header;
  SpedErrorCard* m_error;
  SpedLoadingCard* m_loading;
  SpedEmptyCard* m_empty;
  SpedConsolidationPanel* m_panel;
  SpedWorkspace* m_workspace;
  QString m_spedBaseUrl;
  // A load ended without a block (it failed, or none is listed): the records shown before it
  // are asked for again, from page 1, once a block is shown.
  bool m_recordsStale = false;
};
