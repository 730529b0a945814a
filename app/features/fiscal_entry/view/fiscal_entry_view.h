#pragma once

#include <QCoro/QCoroTask>

#include "app/features/common/view/screen_view.h"
#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;
class FiscalEntryDocumentsCard;
class FiscalEntryModel;
class QLabel;

// "Escrituracao": the queue of invoices to be written into the ERP. The header, the summary
// donut and the rules card stand as titled cards until they are built; under them the documents
// card lists the queue. Its model loads all it shows and leaves with it.
class FiscalEntryView final : public ScreenView {
  Q_OBJECT
 public:
  FiscalEntryView(AppContext& context, const BranchDirectory& branches,
                  RefreshMonitorData refreshMonitorData, FinishBrivexActivity finishBrivexActivity,
                  QWidget* parent = nullptr);
  ~FiscalEntryView() override;

  FiscalEntryModel& model() const { return *m_model; }
  FiscalEntryDocumentsCard& documentsCard() const { return *m_documents; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }

 protected:
  void render() override;

 private:
  void buildTree(AppContext& context);
  QCoro::Task<> runTileAction(FiscalEntryDocument document, TileAction action);

  RefreshMonitorData m_refreshMonitorData;
  FiscalEntryModel* m_model;
  QLabel* m_headerLine;
  QLabel* m_summaryLine;
  QLabel* m_rulesLine;
  FiscalEntryDocumentsCard* m_documents;
};
