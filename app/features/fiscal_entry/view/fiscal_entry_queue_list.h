#pragma once

#include <QList>
#include <QListView>
#include <QRect>
#include <QString>
#include <functional>

#include "app/features/fiscal_entry/view/fiscal_entry_tile_painter.h"

// The queue's item view. Its tiles' buttons are painted, not widgets, so it names them to
// assistive technology itself: its accessible interface lists, for the tiles in view, one
// push button per painted button, with its name and place, pressed through the same path a
// click takes.
class FiscalEntryQueueList final : public QListView {
  Q_OBJECT
 public:
  // One painted button of a tile in view, its place in the viewport.
  struct PaintedButton {
    int row = -1;
    TileHit hit;
    QString name;
    QRect rect;
    bool operator==(const PaintedButton&) const = default;
  };
  using ButtonsInView = std::function<QList<PaintedButton>()>;
  using Press = std::function<void(int row, TileHit hit)>;

  explicit FiscalEntryQueueList(QWidget* parent = nullptr);
  void setPaintedButtons(ButtonsInView buttons, Press press);

  QList<PaintedButton> paintedButtons() const;
  void pressPainted(int row, const TileHit& hit) const;

 private:
  ButtonsInView m_buttons;
  Press m_press;
};
