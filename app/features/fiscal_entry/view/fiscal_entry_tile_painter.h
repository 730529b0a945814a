#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"
#include "gallery/src/theme/theme.h"

class QPainter;
class QWidget;

// Where a press on a tile lands: an action button or a line's copy button.
struct TileHit {
  enum class Kind { None, Action, Copy } kind = Kind::None;
  TileAction action = TileAction::Retry;
  int line = -1;
};

// A button or a line's copy button of a tile, where it stands, and whether a press reaches it:
// the activated invoice's launch cannot be pressed, nor a button whose action runs.
struct TileTarget {
  TileHit hit;
  QRectF rect;
  bool enabled = true;
};

// What a tile shows beyond its invoice: the activated invoice's launch, the actions still
// running, the pointer's position for hover.
struct TileState {
  bool busy = false;
  QList<TileAction> running;
  std::optional<QPointF> hover;
};

// Lays out one queue tile at a width and paints it, without widgets: the same walk gives the
// height, the picture and what a point hits, so they never disagree. Fonts and colours come from
// the theme at `context` when the painter is made.
class FiscalEntryTilePainter final {
 public:
  explicit FiscalEntryTilePainter(const QWidget* context);

  // A tile laid out once at a width and launch state, to size and paint it from.
  struct Prepared;
  std::shared_ptr<const Prepared> prepare(const FiscalEntryTile& tile, int width, bool busy) const;
  // The prepared tile's height, its outer gap included.
  static int height(const Prepared& prepared);

  // The tile's height at `width`, its outer gap included.
  int height(const FiscalEntryTile& tile, int width) const;
  void paint(QPainter& painter, const QRectF& rect, const FiscalEntryTile& tile,
             const TileState& state) const;
  // Paints `prepared`, laid out for `tile` at the rect's width and `state`'s launch.
  void paint(QPainter& painter, const QRectF& rect, const FiscalEntryTile& tile,
             const TileState& state, const Prepared& prepared) const;
  // The tile's copy buttons and buttons in reading order, for the tile painted at `rect`.
  QList<TileTarget> targets(const FiscalEntryTile& tile, const QRectF& rect,
                            const TileState& state) const;

  static constexpr int kGap = 10;  // between tiles

 private:
  struct Paragraph;
  struct Placed;
  QList<Placed> walk(const FiscalEntryTile& tile, const QRectF& rect, const TileState& state) const;
  // A one-line text's width in `font`, remembered: chips, labels and buttons repeat across tiles.
  qreal advance(const QFont& font, const QString& text, QHash<QString, qreal>& known) const;

  QFont m_chip, m_label, m_value, m_emphasis, m_body, m_bodyStrong, m_guidance, m_fact, m_button;
  QColor m_card, m_text, m_secondary, m_muted, m_border, m_inputFill, m_brand, m_onBrand, m_warning,
      m_danger, m_disabledFill, m_disabledText;
  delmora::Theme m_theme;  // what the tones are read in
  qreal m_dpr = 1;
  mutable QHash<QString, qreal> m_chipAdvances, m_labelAdvances, m_factAdvances, m_buttonAdvances;
};
