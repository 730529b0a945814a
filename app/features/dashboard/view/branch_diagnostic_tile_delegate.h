#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <memory>

#include "app/records/branch_diagnostic.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/lists/card_grid_delegate.h"

class HealthRows;

// What a branch's diagnostic tile shows at a width: its name on a line, its health (the dot and
// the icon's colour), its summary on two lines at most, when each routine last ran and its first
// two issues.
struct BranchDiagnosticTileShown {
  PaintedClampedText name;
  HealthState health = HealthState::Healthy;
  PaintedClampedText summary;
  QStringList chipLabels;
  QStringList issueLines;
  bool operator==(const BranchDiagnosticTileShown&) const = default;
};

// What a tile shows of a diagnostic at `now`, in reading order: its title, its summary, when its
// product register, prices, fiscal entry and Brivex return check last ran, its first two issues.
QStringList branchDiagnosticTileTexts(const BranchDiagnostic& diagnostic, const QDateTime& now);

// Paints the dashboard's diagnostic tiles, as the tile widgets drew them: a box on the surface
// colour, the storefront icon and the glowing dot in the health colour around the name, the
// summary, a wrapping row of small chips (an icon and when a routine last ran) and the issues.
// No widget is built per tile.
class BranchDiagnosticTileDelegate final : public CardGridDelegate {
  Q_OBJECT
 public:
  BranchDiagnosticTileDelegate(const HealthRows& rows, QAbstractItemView* view);
  ~BranchDiagnosticTileDelegate() override;

  // What the tile of `row` shows at the list's width.
  BranchDiagnosticTileShown shown(int row) const;

 protected:
  int cardHeight(const QModelIndex& index, int width) const override;
  void paintCard(QPainter& painter, const QRect& card, const QModelIndex& index) const override;
  void themeChanged() override;

 private:
  struct Looks;
  struct Parts;
  const Looks& looks() const;
  Parts layOut(const QStringList& texts, int width, int height) const;

  const HealthRows& m_rows;
  mutable std::unique_ptr<Looks> m_looks;
  mutable QHash<QString, int> m_heights;  // of tiles, by their texts and width
};
