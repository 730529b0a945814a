#pragma once

#include <QList>
#include <QWidget>

#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "app/helpers/tone.h"

class AppDropdown;
class FiscalDocumentsFilters;
class FiscalDocumentsModel;
class InlineEmptyState;
class ListPager;
class QGraphicsOpacityEffect;
class StatusChip;
class ThemedLabel;
class WrapLayout;
namespace delmora {
class DButton;
class DPressable;
}  // namespace delmora

// The working card: the filter panel, the selection's chips and actions with the screen-wide
// ones, the grid of the page (or its empty state) and the pagination line.
class FiscalDocumentsGridCard final : public QWidget {
  Q_OBJECT
 public:
  FiscalDocumentsGridCard(FiscalDocumentsModel& model, QWidget* parent = nullptr);
  void render();

  FiscalDocumentsFilters& filters() const { return *m_filters; }
  FiscalDocumentsGrid& grid() const { return *m_grid; }
  InlineEmptyState& emptyState() const { return *m_empty; }
  QStringList filterChips() const;
  QStringList selectionChips() const;
  QList<StatusChip*> selectionChipWidgets() const { return m_selectionChips; }
  delmora::DButton& toggleFiltersButton() const { return *m_toggle; }
  delmora::DButton& sendButton() const { return *m_send; }
  delmora::DButton& launchButton() const { return *m_launch; }
  delmora::DButton& xmlButton() const { return *m_xml; }
  delmora::DButton& danfeButton() const { return *m_danfe; }
  delmora::DButton& consultButton() const { return *m_consult; }
  delmora::DButton& branchesButton() const { return *m_branches; }
  delmora::DButton& refreshButton() const { return *m_refresh; }
  QString paginationText() const;
  AppDropdown& pageSize() const { return *m_pageSize; }
  delmora::DPressable& previousButton() const;
  delmora::DPressable& nextButton() const;
  StatusChip& pageChip() const;

 private:
  QWidget* buildFilterPanel();
  QWidget* buildActionLine();
  QWidget* buildPagination();
  static void setChips(WrapLayout* flow, QList<StatusChip*>& chips, const QStringList& texts,
                       const QList<Tone>& tones, int insertAt);

  FiscalDocumentsModel& m_model;
  WrapLayout* m_filterChipFlow;
  QList<StatusChip*> m_filterChips;
  delmora::DButton* m_toggle;
  FiscalDocumentsFilters* m_filters;
  QGraphicsOpacityEffect* m_filtersFade;
  bool m_expandedShown = false;
  WrapLayout* m_selectionFlow;
  QList<StatusChip*> m_selectionChips;
  delmora::DButton* m_send;
  delmora::DButton* m_launch;
  delmora::DButton* m_xml;
  delmora::DButton* m_danfe;
  delmora::DButton* m_consult;
  delmora::DButton* m_branches;
  delmora::DButton* m_refresh;
  QWidget* m_gridBox;
  FiscalDocumentsGrid* m_grid;
  InlineEmptyState* m_empty;
  ListPager* m_pagination;
  AppDropdown* m_pageSize;
};
