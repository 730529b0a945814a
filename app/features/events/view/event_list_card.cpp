#include "app/features/events/view/event_list_card.h"

#include <QVBoxLayout>

#include "app/widgets/inline_states.h"
#include "app/widgets/progress_indicators.h"

BoxLook eventsCardLook(const QWidget* context) {
  const AppDelmoraColors p = paletteAt(context);
  return BoxLook{p.card, p.border, 16};
}

BoxLook eventsRowLook(const QWidget* context) {
  const AppDelmoraColors p = paletteAt(context);
  return BoxLook{p.surface, p.border, 12};
}

ThemedLabel* wrappedLabel(const QString& text, TextLookOf look, const QString& name) {
  auto* label = new ThemedLabel(text, std::move(look));
  if (!name.isEmpty()) label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

EventListCard::EventListCard(const QString& emptyIcon, const QString& emptyMessage, QWidget* parent)
    : TintedBox(eventsCardLook, parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(0);
  m_progress = new ThinProgressBar;
  column->addWidget(m_progress);
  m_empty = new InlineEmptyState(emptyIcon, emptyMessage);
  column->addWidget(m_empty);
  m_list = new QWidget;
  m_rows = new QVBoxLayout(m_list);
  m_rows->setContentsMargins(0, 0, 0, 0);
  m_rows->setSpacing(12);
  column->addWidget(m_list);
}

void EventListCard::renderList(
    bool empty, bool loading, quint64 version,
    const std::function<void(QVBoxLayout& rows, QWidget* list)>& addRows) {
  m_progress->setVisible(loading && empty);
  m_empty->setVisible(!loading && empty);
  m_list->setVisible(!empty);
  if (m_version == version) return;
  m_version = version;
  while (QLayoutItem* item = m_rows->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  addRows(*m_rows, m_list);
}

bool EventListCard::showsProgress() const {
  return m_progress->isVisibleTo(this);
}

bool EventListCard::showsEmptyState() const {
  return m_empty->isVisibleTo(this);
}
