#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/features/dashboard/view/branch_status_card_delegate.h"
#include "app/records/branch_config.h"

class HealthRows;
class InlineEmptyState;
class PageList;
class QListView;

// "Situacao das filiais": a status card per branch in 3, 2 or 1 columns by width, or the empty
// state without branches. The cards are a list of the list layer laid out whole on the page, one
// Tab stop, painted and read without a widget per branch.
class BranchHealthPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit BranchHealthPanel(QWidget* parent = nullptr);
  void render(const QList<BranchConfig>& branches, const QDateTime& now);

  bool showsEmptyState() const;
  // What each card shows, in order.
  QList<BranchStatusCardShown> cards() const;
  const QListView& list() const;
  // Where the card of `row` stands on the list.
  QRect cardRect(int row) const;

 private:
  InlineEmptyState* m_empty;
  HealthRows* m_rows;
  PageList* m_list;
  BranchStatusCardDelegate* m_cards;
};
