#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/sped/model/sped_records_preview_model.h"

struct AppContext;
class SectionTitle;
class SpedBlockIndex;
class SpedCritiquesPanel;
class SpedIcmsApuracaoGuide;
class SpedRecordsPreviewView;
class StatusChip;
class SwitchLayout;
class QVBoxLayout;

// What the workspace shows of the screen.
struct SpedWorkspaceInput {
  QList<SpedBlock> blocks;
  SpedBlock block;  // the selected one
  int monitoredBranches = 0;
  QString moduleKey;
  std::optional<QString> root;
  // The records shown before are stale (a load left no block in between): page 1 again.
  bool recordsStale = false;
};

// The selected block: its title and status, its counts and frequency, the records preview, the
// ICMS apuracao guide where it applies and the critiques. The preview is made for the first
// block shown and then follows the selection, so its page and replies outlive a reload; after
// a load that left no block it starts over at page 1.
class SpedBlockDetail final : public QWidget {
  Q_OBJECT
 public:
  SpedBlockDetail(AppContext& context, SpedRecordsPreviewModel::Reload reload,
                  QWidget* parent = nullptr);
  void render(const SpedWorkspaceInput& input);

  SpedRecordsPreviewView* preview() const { return m_preview; }
  SpedIcmsApuracaoGuide& guide() const { return *m_guide; }
  SpedCritiquesPanel& critiques() const { return *m_critiques; }
  StatusChip& statusChip() const { return *m_status; }
  QString title() const;
  QStringList chipTexts() const;

 private:
  AppContext& m_context;
  SpedRecordsPreviewModel::Reload m_reload;
  QVBoxLayout* m_column;
  SectionTitle* m_title;
  StatusChip* m_status;
  QList<StatusChip*> m_chips;
  SpedRecordsPreviewView* m_preview = nullptr;
  SpedIcmsApuracaoGuide* m_guide;
  SpedCritiquesPanel* m_critiques;
};

// The block index beside the selected block's detail from 980 wide, above it below.
class SpedWorkspace final : public QWidget {
  Q_OBJECT
 public:
  SpedWorkspace(AppContext& context, std::function<void(QString)> selectBlock,
                SpedRecordsPreviewModel::Reload reload, QWidget* parent = nullptr);
  void render(const SpedWorkspaceInput& input);

  SpedRecordsPreviewView* preview() const;
  SpedBlockIndex& index() const { return *m_index; }
  SpedBlockDetail& detail() const { return *m_detail; }
  bool isSideBySide() const;

 private:
  SwitchLayout* m_sides;
  SpedBlockIndex* m_index;
  SpedBlockDetail* m_detail;
};
