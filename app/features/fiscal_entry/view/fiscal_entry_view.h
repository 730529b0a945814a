#pragma once

#include <QCoro/QCoroTask>

#include "app/features/common/view/screen_view.h"
#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;
class FiscalEntryDocumentsCard;
class FiscalEntryDonutSummary;
class FiscalEntryHeader;
class FiscalEntryModel;
class FiscalEntryRulesCard;
class QScrollArea;

// "Escrituracao": the queue of invoices to be written into the ERP, on one scrolling page: the
// header with the screen-wide actions, the summary donut, the operation rules card and the
// documents card, whose queue takes the page's height. Its model loads all it shows and leaves
// with it; the invoice dialogs open over the window.
class FiscalEntryView final : public ScreenView {
  Q_OBJECT
 public:
  FiscalEntryView(AppContext& context, const BranchDirectory& branches,
                  RefreshMonitorData refreshMonitorData, FinishBrivexActivity finishBrivexActivity,
                  QWidget* parent = nullptr);

  FiscalEntryModel& model() const { return *m_model; }
  FiscalEntryHeader& header() const { return *m_header; }
  FiscalEntryDonutSummary& summary() const { return *m_summary; }
  FiscalEntryRulesCard& rulesCard() const { return *m_rules; }
  FiscalEntryDocumentsCard& documentsCard() const { return *m_documents; }
  QScrollArea& page() const { return *m_page; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }

 protected:
  void render() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTree();
  void fitQueue();
  QCoro::Task<> runTileAction(FiscalEntryDocument document, TileAction action);

  AppContext& m_context;
  RefreshMonitorData m_refreshMonitorData;
  FiscalEntryModel* m_model;
  QScrollArea* m_page = nullptr;
  FiscalEntryHeader* m_header = nullptr;
  FiscalEntryDonutSummary* m_summary = nullptr;
  FiscalEntryRulesCard* m_rules = nullptr;
  FiscalEntryDocumentsCard* m_documents = nullptr;
  bool m_showsTiles = false;
};
