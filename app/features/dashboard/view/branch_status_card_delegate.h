#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <memory>

#include "app/records/branch_config.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/lists/card_grid_delegate.h"

class HealthRows;

// What a branch's status card shows at a width: who the branch is (its name over its company,
// one line each), its status word in its health colour, its pending counts and its last contact.
struct BranchStatusCardShown {
  PaintedClampedText name, detail;
  QString statusText;
  QColor statusColor;
  HealthState health = HealthState::Healthy;
  QString countsText, contactText;
  bool operator==(const BranchStatusCardShown&) const = default;
};

// What a status card shows of a branch at `now`, in reading order: its name, its company, its
// status word, its pending counts and "Ultimo contato: " and when.
QStringList branchStatusCardTexts(const BranchConfig& branch, const QDateTime& now);

// Paints the dashboard's branch status cards, as the card widgets drew them: a box in the card
// colour, the store icon and the glowing dot in the health colour beside the name and company,
// then the status, the counts and the contact, each wrapped to the card. A card lower than its
// grid row shares the room out between its lines as the widgets' layout did. No widget is built
// per branch; a card's height is measured once for its texts at a width.
class BranchStatusCardDelegate final : public CardGridDelegate {
  Q_OBJECT
 public:
  BranchStatusCardDelegate(const HealthRows& rows, QAbstractItemView* view);
  ~BranchStatusCardDelegate() override;

  // What the card of `row` shows at the list's width.
  BranchStatusCardShown shown(int row) const;

 protected:
  int cardHeight(const QModelIndex& index, int width) const override;
  void paintCard(QPainter& painter, const QRect& card, const QModelIndex& index) const override;
  void themeChanged() override;

 private:
  struct Looks;
  struct Parts;
  // The fonts and colours of the theme at the view, read again after a change of theme.
  const Looks& looks() const;
  // The height of `text` wrapped at `width` in `font`, as a word-wrapped label measures it.
  int wrappedHeight(const QFont& font, int width, const QString& text) const;
  // The line of the name or the company at `width`, cut to it.
  const QStringList& clampedLine(const TextLook& look, int width, const QString& text) const;
  Parts layOut(const QStringList& texts, QSize card) const;
  // The height of a card of `texts` at `width`, from the ones known when there.
  int cardHeightOf(const QStringList& texts, int width, const Looks& look) const;

  // A row's card height at a width, while the row stays at its version.
  struct KnownHeight {
    quint64 version = 0;
    int width = -1, height = 0;
  };

  const HealthRows& m_rows;
  mutable std::unique_ptr<Looks> m_looks;
  // Known heights of wrapped texts by font and width, of cards by their texts and width, and
  // lines of names and companies by font and width: a refresh brings back most of them.
  mutable QHash<QString, QHash<QString, int>> m_wrapped;
  mutable QHash<QString, int> m_heights;
  mutable QHash<QString, QHash<QString, QStringList>> m_clamped;
  mutable QList<KnownHeight> m_rowHeights;
};
