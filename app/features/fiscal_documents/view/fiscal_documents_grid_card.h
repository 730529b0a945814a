/*
 * Holds the working card of the fiscal documents screen, a widget fed with snapshots that answers
 * through callbacks. The callbacks come in once, at construction, and are kept as a member; what
 * to show arrives as one input struct at every render. The pointers to the inner widgets have no
 * initialisers here, so the constructor has to set them before an accessor dereferences one.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/fiscal_documents/view/fiscal_documents_filters.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "app/helpers/tone.h"

class AppDropdown;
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

// What the card's controls call, its grid's and its filters' with them.
struct FiscalDocumentsGridCardActions {
  // Its members may be left empty: the grid's delegate tests viewDetails, download, manifest and
  // copy before it calls them.
  FiscalGridActions grid;
  FiscalDocumentsFiltersActions filters;
  std::function<void()> toggleFilters;
  // Returns a task, as do the other callbacks that hand back QCoro::Task<>, so the work may still
  // be running when the call comes back; the void ones have nothing to await.
  std::function<QCoro::Task<>(QString action)> runFiscalEntryAction;
  std::function<QCoro::Task<>(QString kind)> downloadSelected;
  std::function<QCoro::Task<>()> consultReadyBranches;
  std::function<void()> showMonitoredBranches;
  std::function<QCoro::Task<>()> refresh;
  std::function<void(qint64 page)> goToPage;
  std::function<void(qint64 size)> changePageSize;
};

// What the card shows of the screen.
struct FiscalDocumentsGridCardInput {
  // A plain value, not an optional as in the summary, so a caller without an overview still has to
  // pass one.
  FiscalDocumentsOverview overview;
  // Moved each time the overview is replaced, so the grid rebuilds its rows only then.
  quint64 overviewVersion = 0;
  // The filters in force with the texts as typed.
  FiscalDocumentsQuery filters;
  bool filtersExpanded = false;
  QSet<QString> selectedKeys;
  SelectAllState selectAll = SelectAllState::None;
  // An empty optional means that no action runs, which an empty string could not say as clearly.
  std::optional<QString> runningAction;
  bool consultingAll = false;
  bool loading = false;
  QSet<QString> manifestingKeys;
  std::optional<QString> detailsKey;
};

// The working card: the filter panel, the selection's chips and actions with the screen-wide
// ones, the grid of the page (or its empty state) and the pagination line.
class FiscalDocumentsGridCard final : public QWidget {
  Q_OBJECT
 public:
  FiscalDocumentsGridCard(FiscalDocumentsGridCardActions actions, FiscalDocumentsFilterTexts texts,
                          QWidget* parent = nullptr);
  void render(const FiscalDocumentsGridCardInput& input);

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
  QWidget* buildFilterPanel(FiscalDocumentsFilterTexts texts);
  QWidget* buildActionLine();
  QWidget* buildPagination();
  // Static, and handed its flow and its list, so it can serve either of the two flow-and-list
  // pairs below. The list comes by non-const reference because the call may change which chips it
  // holds.
  static void setChips(WrapLayout* flow, QList<StatusChip*>& chips, const QStringList& texts,
                       const QList<Tone>& tones, int insertAt);

  FiscalDocumentsGridCardActions m_actions;
  WrapLayout* m_filterChipFlow;
  QList<StatusChip*> m_filterChips;
  delmora::DButton* m_toggle;
  FiscalDocumentsFilters* m_filters;
  QGraphicsOpacityEffect* m_filtersFade;
  // Starts false, as filtersExpanded does in the input, so a first default input finds the two
  // equal.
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
