#pragma once

#include <QPointer>
#include <QWidget>

#include "app/features/sped/model/sped_records_preview_model.h"

struct AppContext;
class SectionTitle;
class SpedRecordsPreviewView;
class QVBoxLayout;

// The consolidation panel's place: its title and line, the figures to come.
class SpedConsolidationPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedConsolidationPanel(QWidget* parent = nullptr);
  void render(bool consolidated);

 private:
  SectionTitle* m_title;
};

// The block index beside the selected block's detail, which holds the records preview and, in
// their places, the guide and the critiques. The preview is made for the first block shown and
// then follows the selection, so its page and replies outlive a reload of the screen.
class SpedWorkspace final : public QWidget {
  Q_OBJECT
 public:
  SpedWorkspace(AppContext& context, SpedRecordsPreviewModel::Reload reload,
                QWidget* parent = nullptr);
  void render(const SpedBlock& block, const QString& moduleKey, const std::optional<QString>& root);

  SpedRecordsPreviewView* preview() const { return m_preview; }

 private:
  AppContext& m_context;
  SpedRecordsPreviewModel::Reload m_reload;
  SectionTitle* m_blockTitle;
  QVBoxLayout* m_detail;
  SpedRecordsPreviewView* m_preview = nullptr;
  SectionTitle* m_guide;
  SectionTitle* m_critiques;
};
