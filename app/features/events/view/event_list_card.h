#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "app/widgets/themed_widgets.h"

class EventRowsDelegate;
class InlineEmptyState;
class InlineLoadingState;
class PageList;
class QAbstractItemModel;

// The look of the events screen's cards: the palette's card colour, bordered, radius 16.
BoxLook eventsCardLook(const QWidget* context);

// The look of one row of those cards: the palette's surface colour, bordered, radius 12.
BoxLook eventsRowLook(const QWidget* context);

// A card listing rows of a list the screen's model replaces as a whole: a thin bar while the
// list is empty and loading, a note when it is empty otherwise, and the rows, painted in a list
// laid out whole on the page (one stop of the Tab key, its rows read by a screen reader), given
// again only when the list's version moved since the last render. A row's selectable text (a
// detail) is selected with the pointer in a label put over it while the pointer is there, and
// copied whole with Ctrl+C on the row the keys reached.
class EventListCard : public TintedBox {
  Q_OBJECT
 public:
  bool showsProgress() const;
  bool showsEmptyState() const;
  PageList& list() const { return *m_list; }

 protected:
  // `name`: what a screen reader calls the list.
  EventListCard(const QString& name, const QString& emptyIcon, const QString& emptyMessage,
                std::function<void(const QString& text)> copy, QWidget* parent);
  // Shows `rows` painted by `delegate`, made for list(); called once, while the card is built.
  void showRows(QAbstractItemModel& rows, EventRowsDelegate& delegate);
  // `replaceRows` gives the rows anew; it runs only when `version` moved.
  void renderList(bool empty, bool loading, quint64 version,
                  const std::function<void()>& replaceRows);

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The label over the selectable text of the row under `point` (on the list's viewport), put
  // there when the pointer came onto that text; taken away when it left it with nothing
  // selected, or at once with `at` none.
  void coverSelectableText(std::optional<QPoint> at);

  InlineLoadingState* m_progress;
  InlineEmptyState* m_empty;
  PageList* m_list;
  EventRowsDelegate* m_delegate = nullptr;
  std::optional<quint64> m_version;
  std::function<void(const QString&)> m_copy;
  ThemedLabel* m_selectable = nullptr;
  int m_covered = -1;  // the row m_selectable stands over
  TextLook m_selectableLook;
};
