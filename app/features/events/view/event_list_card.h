#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/widgets/themed_widgets.h"

class InlineEmptyState;
class QVBoxLayout;
class ThinProgressBar;

// The look of the events screen's cards: the palette's card colour, bordered, radius 16.
BoxLook eventsCardLook(const QWidget* context);

// The look of one row of those cards: the palette's surface colour, bordered, radius 12.
BoxLook eventsRowLook(const QWidget* context);

// A plain-text label that wraps, named for tests.
ThemedLabel* wrappedLabel(const QString& text, TextLookOf look, const QString& name = {});

// A card listing rows of a list the screen's model replaces as a whole: a thin bar while the
// list is empty and loading, a note when it is empty otherwise, and rows rebuilt only when the
// list's version moved since the last render.
class EventListCard : public TintedBox {
  Q_OBJECT
 public:
  bool showsProgress() const;
  bool showsEmptyState() const;

 protected:
  EventListCard(const QString& emptyIcon, const QString& emptyMessage, QWidget* parent);
  // `addRows` adds the rows to the list's layout; it runs only when `version` moved.
  void renderList(bool empty, bool loading, quint64 version,
                  const std::function<void(QVBoxLayout& rows, QWidget* list)>& addRows);
  QWidget* list() const { return m_list; }

 private:
  ThinProgressBar* m_progress;
  InlineEmptyState* m_empty;
  QWidget* m_list;
  QVBoxLayout* m_rows;
  std::optional<quint64> m_version;
};
