/*
 * Drives a card that shows a progress bar, an empty note or a painted list, and floats one real
 * label over a row's text so that it can be selected. A subclass calls showRows() once, then
 * renderList() with each new state. Pointer, resize and theme events lead to
 * coverSelectableText(), which keeps the label, the covered row's number and the delegate's
 * painting in step.
 */
#include "app/features/events/view/event_list_card.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/features/events/view/event_row_delegate.h"
#include "app/features/events/view/event_row_parts.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kEventListScrollStep = 24;

}  // namespace

BoxLook eventsCardLook(const QWidget* context) {
  const AppDelmoraColors p = paletteAt(context);
  return BoxLook{p.card, p.border, 16};
}

BoxLook eventsRowLook(const QWidget* context) {
  const AppDelmoraColors p = paletteAt(context);
  return BoxLook{p.surface, p.border, 12};
}

EventListCard::EventListCard(const QString& name, const QString& emptyIcon,
                             const QString& emptyMessage,
                             std::function<void(const QString& text)> copy, QWidget* parent)
    : TintedBox(eventsCardLook, parent), m_copy(std::move(copy)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(0);
  m_progress = new InlineLoadingState(u"Carregando "_s + name, InlineLoadingLook::bar());
  column->addWidget(m_progress);
  m_empty = new InlineEmptyState(emptyIcon, emptyMessage);
  column->addWidget(m_empty);
  m_list = new PageList;
  m_list->setAccessibleName(name);
  column->addWidget(m_list);
  // As the row's own label drew it, selectable with the pointer only: the list stays the one
  // stop of the Tab key.
  m_selectable = new ThemedLabel(
      QString(), [this](const QWidget*) { return m_selectableLook; }, m_list->viewport());
  m_selectable->setObjectName(u"eventRowSelectableText"_s);
  m_selectable->setWordWrap(true);
  m_selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_selectable->hide();
  // The label takes the pointer while it stands over the viewport, so its own Leave is watched
  // too.
  m_selectable->installEventFilter(this);
}

// Both are only borrowed and must outlive their use here. This has to come before the first
// renderList(), which needs the delegate.
void EventListCard::showRows(QAbstractItemModel& rows, EventRowsDelegate& delegate) {
  m_delegate = &delegate;
  m_list->setModel(&rows);
  m_list->setItemDelegate(&delegate);
  setUpList(*m_list, {.horizontalBar = Qt::ScrollBarAlwaysOff,
                      .verticalBar = Qt::ScrollBarAlwaysOff,
                      .selectionMode = QAbstractItemView::NoSelection,
                      .seeThrough = true});
  setUpVaryingRowList(*m_list, kEventListScrollStep);
  // The rows have no controls: Tab enters the list and leaves it, the arrows move in it, Ctrl+C
  // copies the selectable text of the row reached.
  auto* keys = new ListKeys(*m_list, -1, {});
  // With no current row the index gives -1, the delegate answers none, and the copy function gets
  // an empty string.
  keys->setCopy([this](const QString&) {
    const std::optional<SelectableRowText> text =
        m_delegate->selectableText(m_list->currentIndex().row());
    if (m_copy) m_copy(text ? text->plain : QString());
  });
  m_list->viewport()->installEventFilter(this);
  m_delegate->setWidth(m_list->viewport()->width());
}

void EventListCard::renderList(bool empty, bool loading, quint64 version,
                               const std::function<void()>& replaceRows) {
  m_progress->setVisible(loading && empty);
  m_empty->setVisible(!loading && empty);
  m_list->setVisible(!empty);
  // Visibility is set on each render, since loading can change while the version stands still. The
  // version starts unset, so the first render replaces the rows even at version 0.
  if (m_version == version) return;
  m_version = version;
  // Done before the rows go, because the covered row is a number in the old list.
  coverSelectableText(std::nullopt);
  replaceRows();
  // The page reads the card's new height at once (see EventsPage::render).
  updateGeometry();
}

bool EventListCard::showsProgress() const {
  return m_progress->isVisibleTo(this);
}

bool EventListCard::showsEmptyState() const {
  return m_empty->isVisibleTo(this);
}

bool EventListCard::event(QEvent* event) {
  if (m_delegate && delmora::ThemeScope::rereadsTheme(*event)) {
    coverSelectableText(std::nullopt);
    // Old layouts and heights are dropped first, then the list is told that its rows changed size.
    m_delegate->refresh();
    m_list->rowsResized();
  }
  return TintedBox::event(event);
}

bool EventListCard::eventFilter(QObject* watched, QEvent* event) {
  if (m_delegate && watched == m_list->viewport()) {
    switch (event->type()) {
      case QEvent::Resize:
        coverSelectableText(std::nullopt);
        m_delegate->setWidth(m_list->viewport()->width());
        break;
      case QEvent::MouseMove:
        coverSelectableText(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::MouseButtonPress:
        // A press off the label: what was selected in it goes.
        coverSelectableText(std::nullopt);
        break;
      case QEvent::Leave:
        // A label with a selection stays, or leaving the list would lose what was selected.
        if (!m_selectable->hasSelectedText()) coverSelectableText(std::nullopt);
        break;
      default:
        break;
    }
  } else if (watched == m_selectable && event->type() == QEvent::Leave &&
             !m_selectable->hasSelectedText()) {
    coverSelectableText(std::nullopt);
  }
  return TintedBox::eventFilter(watched, event);
}

void EventListCard::coverSelectableText(std::optional<QPoint> at) {
  const QModelIndex index = at ? m_list->indexAt(*at) : QModelIndex();
  std::optional<SelectableRowText> text =
      index.isValid() ? m_delegate->selectableText(index.row()) : std::nullopt;
  std::optional<QRect> rect;
  // From the row's coordinates to the viewport's: a text at (102, 70) in a row at (0, 300) stands
  // at (102, 370).
  if (text) rect = text->rect.translated(m_list->visualRect(index).topLeft());
  // A rectangle exists only when a point was given, so `*at` has a value here.
  if (rect && !rect->contains(*at)) text.reset();
  // Still over the text it covers, or off any text with something selected in the label.
  if (text ? index.row() == m_covered : at && m_covered >= 0 && m_selectable->hasSelectedText())
    return;
  const int uncovered = m_covered;
  m_covered = text ? index.row() : -1;
  m_delegate->setCovered(m_covered);
  // The delegate already has the new covered row, so this repaint draws the old row's text again.
  if (uncovered >= 0)
    m_list->viewport()->update(m_list->visualRect(m_list->model()->index(uncovered, 0)));
  if (!text) {
    m_selectable->hide();
    return;
  }
  // The label's look function returns this member, so it is set before refreshLook().
  m_selectableLook = text->look;
  m_selectable->refreshLook();
  m_selectable->setTextFormat(text->format);
  m_selectable->setText(text->text);
  m_selectable->setGeometry(*rect);
  m_selectable->show();
  // The row is repainted without its text, which would otherwise show under the label.
  m_list->viewport()->update(m_list->visualRect(index));
}
