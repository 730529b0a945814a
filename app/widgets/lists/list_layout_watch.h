#pragma once

#include <QHash>
#include <QObject>

class QAbstractItemDelegate;
class QAbstractItemView;

// Tells what a list's delegates lay their cells out by apart from each cell's place and data: a
// generation that moves on whenever the view is resized, its columns or rows are resized, its
// font, style, palette, direction or theme change, or one of its delegates says its size hints
// changed (or goes). What was read of a cell's layout at one generation is stale at another.
class ListLayoutWatch final : public QObject {
  Q_OBJECT
 public:
  explicit ListLayoutWatch(QAbstractItemView& view);

  quint64 generation() const { return m_generation; }
  // Counts `delegate`'s size hints changing, from now on.
  void follow(const QAbstractItemDelegate& delegate);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void moveOn() { ++m_generation; }

  // Only compared, never followed: its events still pass here while it is taken apart, when it
  // is no longer an item view.
  const QObject* m_view;
  quint64 m_generation = 0;
  QHash<const QAbstractItemDelegate*, QMetaObject::Connection> m_followed;
};
