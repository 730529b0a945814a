#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/features/dashboard/view/branch_diagnostic_tile_delegate.h"
#include "app/records/branch_diagnostic.h"

class HealthRows;
class InlineEmptyState;
class PageList;
class QListView;
class SectionTitle;

// "Diagnostico por filial": the first 12 diagnostics as tiles in 3, 2 or 1 columns by width, or
// the empty state; the subtitle counts them all. The tiles are a list of the list layer laid out
// whole on the page, one Tab stop, painted and read without a widget per tile.
class BranchDiagnosticPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxTiles = 12;

  explicit BranchDiagnosticPanel(QWidget* parent = nullptr);
  void render(const QList<BranchDiagnostic>& diagnostics, const QDateTime& now);

  const SectionTitle& title() const { return *m_title; }
  QString subtitle() const;
  bool showsEmptyState() const;
  // What each tile shows, in order.
  QList<BranchDiagnosticTileShown> tiles() const;
  const QListView& list() const;
  // Where the tile of `row` stands on the list.
  QRect tileRect(int row) const;

 private:
  SectionTitle* m_title;
  InlineEmptyState* m_empty;
  HealthRows* m_rows;
  PageList* m_list;
  BranchDiagnosticTileDelegate* m_tiles;
};
