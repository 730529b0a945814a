#pragma once

#include <QList>

#include "app/features/common/view/screen_view.h"
#include "app/state/branches/branch_directory.h"

struct AppContext;
class BranchDetailCard;
class InlineEmptyState;
class QScrollArea;
class QVBoxLayout;

// Every branch the app knows, one card each under a header, or the empty state without any.
// It shows the live branch list and renders in place when it changes: the cards are reused and
// the scroll position stays.
class BranchesView final : public ScreenView {
  Q_OBJECT
 public:
  BranchesView(AppContext& context, const BranchDirectory& branches, QWidget* parent = nullptr);

  const BranchDirectory& branches() const { return m_branches; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  // The cards shown, in list order.
  QList<BranchDetailCard*> cards() const;
  bool showsEmptyState() const;

 protected:
  void render() override;

 private:
  AppContext& m_context;
  const BranchDirectory& m_branches;
  QScrollArea* m_scroll;
  QVBoxLayout* m_cardColumn;
  QList<BranchDetailCard*> m_cards;
  InlineEmptyState* m_empty;
};
