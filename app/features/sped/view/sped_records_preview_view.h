#pragma once

#include <QList>

#include "app/features/common/view/screen_view.h"
#include "app/features/sped/model/sped_records_preview_model.h"

struct AppContext;
class InlineEmptyState;
class InlineErrorState;
class InlineInfoState;
class InlineLoadingState;
class QVBoxLayout;
class SpedRecordGrid;
class SpedRecordPager;

// The "Registros do bloco" section of a block: its title, the pager, then the failure, the wait,
// the empty box or one grid per group of records, and the outcome of the last save or restore.
// It owns its model, which lives as long as the section: hidden, it keeps its page and replies.
class SpedRecordsPreviewView final : public ScreenView {
  Q_OBJECT
 public:
  SpedRecordsPreviewView(AppContext& context, SpedPreviewInputs inputs,
                         SpedRecordsPreviewModel::Reload reload, QWidget* parent = nullptr);

  SpedRecordsPreviewModel& model() const { return *m_model; }
  void setInputs(SpedPreviewInputs inputs) { m_model->setInputs(std::move(inputs)); }
  void startOver(SpedPreviewInputs inputs) { m_model->startOver(std::move(inputs)); }

  InlineErrorState& errorBox() const { return *m_error; }
  InlineLoadingState& loadingLine() const { return *m_loading; }
  InlineEmptyState& emptyBox() const { return *m_empty; }
  InlineInfoState& messageBox() const { return *m_message; }
  // One per group of the page shown.
  QList<QWidget*> grids() const;
  const QList<SpedRecordGrid*>& recordGrids() const { return m_grids; }
  SpedRecordPager& pager() const { return *m_pager; }
  QString pagerText() const;

 protected:
  void render() override;

 private:
  void renderGrids();

  SpedRecordsPreviewModel* m_model;
  SpedRecordPager* m_pager;
  InlineErrorState* m_error;
  InlineLoadingState* m_loading;
  InlineEmptyState* m_empty;
  QWidget* m_gridHolder;
  QVBoxLayout* m_gridColumn;
  InlineInfoState* m_message;
  // The records the grids were built for: a render with the same page keeps them.
  QList<SpedRecord> m_gridRecords;
  QList<SpedRecordGrid*> m_grids;
};
