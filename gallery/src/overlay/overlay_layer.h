#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace delmora {

// A widget shown above a window's content by the window's overlay layer. It places itself in the
// window's rectangle whenever that changes; only the entry's own widget takes input.
class OverlayEntry : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  virtual void place(const QRect& windowRect) = 0;
};

// The layer of one window: its entries are child widgets of the window, kept above every other
// child in the order they came (the newest on top) and placed again on each resize.
class OverlayLayer final : public QObject {
  Q_OBJECT
 public:
  // The layer of the window `context` belongs to, made on first use.
  static OverlayLayer& of(QWidget* context);

  QWidget& window() const { return m_window; }
  // Adopts `entry`, shows it on top of everything and places it.
  void insert(OverlayEntry* entry);
  // Takes `entry` off the layer; it is deleted once control returns to the event loop.
  void remove(OverlayEntry* entry);
  bool contains(const OverlayEntry* entry) const;
  // The entries from the bottom up.
  QList<OverlayEntry*> entries() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit OverlayLayer(QWidget& window);
  void restack();

  QWidget& m_window;
  QList<QPointer<OverlayEntry>> m_entries;
};

}  // namespace delmora
