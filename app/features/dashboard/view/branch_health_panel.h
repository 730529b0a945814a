#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/models/branch_config.h"

class BranchStatusCard;
class ColumnsGrid;
class InlineEmptyState;

// "Situacao das filiais": a status card per branch in 3, 2 or 1 columns by width, or the empty
// state without branches.
class BranchHealthPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit BranchHealthPanel(QWidget* parent = nullptr);
  void render(const QList<BranchConfig>& branches, const QDateTime& now);

  bool showsEmptyState() const;
  QList<BranchStatusCard*> cards() const;
  const ColumnsGrid& grid() const { return *m_grid; }

 private:
  InlineEmptyState* m_empty;
  QWidget* m_gridHost;
  ColumnsGrid* m_grid;
  QList<BranchStatusCard*> m_cards;
};
