#pragma once

#include <QGraphicsEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "gallery/src/overlay/overlay_layer.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/share_animation.h"

class QScrollArea;
class QVBoxLayout;

namespace delmora {

// The dropdown's trigger: the 48 px box showing the value or the hint, with the turning arrow.
class DropdownField final : public QWidget {
  Q_OBJECT
 public:
  explicit DropdownField(DDropdown& dropdown);
  // Moves the border and the arrow to the open or closed look.
  void followOpen(bool open);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QColor borderColor() const;
  qreal borderWidth() const;
  QColor background() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  DDropdown& m_dropdown;
  ShareAnimation m_border, m_turn;
  bool m_hovered = false;
};

// One row of the open list.
class DropdownItemRow final : public QWidget {
  Q_OBJECT
 public:
  DropdownItemRow(DDropdownItem item, bool selected, int itemMotion, QWidget* parent);
  const DDropdownItem& item() const { return m_item; }
  bool selected() const { return m_selected; }
  // The row the keys have moved to: tinted as under the pointer and ringed.
  void setActive(bool active);
  bool active() const { return m_active; }
  QSize sizeHint() const override { return QSize(120, 42); }

 signals:
  void picked(const QString& value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  DDropdownItem m_item;
  bool m_selected;
  bool m_active = false;
  int m_itemMotion;
  ShareAnimation m_hover;
};

// Fades the panel and scales it from its top or bottom centre while it opens and closes.
class FadeScaleEffect final : public QGraphicsEffect {
  Q_OBJECT
 public:
  using QGraphicsEffect::QGraphicsEffect;
  void set(qreal opacity, qreal scale, bool fromBottom);

 protected:
  void draw(QPainter* painter) override;

 private:
  qreal m_opacity = 1, m_scale = 1;
  bool m_fromBottom = false;
};

// The open list's overlay entry: a click catcher over the whole window holding the panel,
// anchored to the field. It holds the keyboard focus while open and is read as a list of the
// rows: Up and Down move through them, Home and End go to the ends, a typed character to the
// next row starting with it, Enter or Space picks, Escape closes and Tab closes and moves on.
class DropdownOverlay final : public OverlayEntry {
  Q_OBJECT
 public:
  DropdownOverlay(DDropdown& dropdown, QWidget& window);
  ~DropdownOverlay() override;
  void place(const QRect& windowRect) override;
  // Follows the open share of the dropdown's motion.
  void follow();
  // Takes the keyboard focus, and tells a reader of the row the keys start from; nothing once
  // the list is closing.
  void takeFocus();
  QWidget* panel() const { return m_panel; }
  const QList<DropdownItemRow*>& rows() const { return m_rows; }
  // The row Enter would pick: the one the keys moved to, at first the selected one; -1 none.
  int activeIndex() const { return m_active; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qreal opacity() const;
  void moveActive(int index);
  // The next row after the active one, going round, whose label starts with `typed`; -1 none.
  int nextStartingWith(QChar typed) const;
  void pick(int index);

  QPointer<DDropdown> m_dropdown;
  QWidget* m_panel;
  QScrollArea* m_scroll;
  FadeScaleEffect* m_effect;
  QList<DropdownItemRow*> m_rows;
  int m_active = -1;
  QList<QPointer<QWidget>> m_watched;
};

}  // namespace delmora
