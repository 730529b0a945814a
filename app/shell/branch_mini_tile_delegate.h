#pragma once

#include <QDateTime>
#include <QStringList>

#include "app/records/branch_config.h"

#include "app/widgets/clamped_text.h"
#include "app/widgets/lists/list_delegate.h"

class HealthRows;

// What a branch tile of the side panel shows at a width: its name and company, one line each,
// and the line of its pending documents and last contact under them.
struct BranchMiniTileShown {
  PaintedClampedText name, detail;
  QString detailLine;
};

// What a tile shows of a branch at `now`: its name, its company and its documents line.
QStringList branchMiniTileTexts(const BranchConfig& branch, const QDateTime& now);

// The tile of `texts` (name, company, documents line) `width` wide, in the theme at `context`.
BranchMiniTileShown branchMiniTileShown(const QStringList& texts, int width,
                                        const QWidget* context);

// Paints the side panel's branch tiles, 66 high with the gap below each: a translucent box with
// a soft shadow, the branch's health dot, its name, company and documents line, and the focus
// ring on the tile the keys reached. No widget is built per branch.
class BranchMiniTileDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  static constexpr int kHeight = 66;

  BranchMiniTileDelegate(const HealthRows& branches, QAbstractItemView* view);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;

 private:
  const HealthRows& m_branches;
};
