/*
 * Shows the queue of invoices as a card with a status filter, a loading state, an empty state and
 * a list of painted tiles. The owner passes its state in through render, which fills the queue
 * model that the list and the tile delegate read. Presses travel the other way: the delegate
 * reports a row and a hit, press sorts copies from actions, and runTracked marks the action as
 * running until the owner's task ends. Widths are refitted on resize, because the heights of the
 * tiles depend on them.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/fiscal_entry_queue_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"
#include "app/features/fiscal_entry/view/fiscal_entry_tile_delegate.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/row_hover.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// At 800 the filter sits beside the title, at 600 under it and 280 wide, and at 400 under it
// across the full width.
constexpr int kBesideFrom = 760;
constexpr int kNarrowFilterFrom = 520;
constexpr int kFilterWidth = 280;

}  // namespace

FiscalEntryDocumentsCard::FiscalEntryDocumentsCard(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalEntryDocumentsCard"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(14);

  // The filter beside the title on a wide card, under it on a narrow one (see fitWidths).
  m_heading = new QBoxLayout(QBoxLayout::LeftToRight);
  m_heading->setSpacing(12);
  m_heading->addWidget(
      new SectionTitle(icon::factCheckOutlined.toString(), u"Notas na fila"_s,
                       u"Mostra somente notas que ainda precisam de alguma acao."_s),
      1, Qt::AlignVCenter);
  m_filterHolder = new QWidget;
  auto* filterRow = new QHBoxLayout(m_filterHolder);
  filterRow->setContentsMargins(0, 0, 0, 0);
  m_filter = new AppDropdown(u"Status"_s);
  m_filter->setObjectName(u"fiscalEntryStatusFilter"_s);
  m_filter->setAccessibleName(u"Status"_s);
  QList<delmora::DDropdownItem> items;
  for (const QString& value : fiscalEntryFilterChoices())
    items.append({value, fiscalEntryStatusLabel(value), icon::tuneRounded.toString()});
  m_filter->setItems(std::move(items));
  connect(m_filter, &AppDropdown::changed, this, [this](const QString& value) {
    if (m_actions.statusFilterChanged) m_actions.statusFilterChanged(value);
  });
  filterRow->addWidget(m_filter, 1);
  // Takes up the space left over when the filter is capped at 280, so that the filter stays at the
  // left.
  filterRow->addStretch(0);
  m_heading->addWidget(m_filterHolder, 0, Qt::AlignBottom);
  column.addLayout(m_heading);

  m_progress = new InlineLoadingState(u"Carregando notas"_s, InlineLoadingLook::bar(3));
  m_progress->setObjectName(u"fiscalEntryLoading"_s);
  column.addWidget(m_progress);

  m_empty = new InlineEmptyState(icon::factCheckOutlined.toString(),
                                 u"Nenhuma nota fiscal pendente para este filtro."_s);
  m_empty->setObjectName(u"fiscalEntryEmpty"_s);
  column.addWidget(m_empty);

  m_queue = new FiscalEntryQueueModel(this);
  m_list = new QListView;
  m_list->setObjectName(u"fiscalEntryQueue"_s);
  m_list->setAccessibleName(u"Notas na fila"_s);
  m_list->setModel(m_queue);
  setUpList(*m_list, {.horizontalBar = Qt::ScrollBarAlwaysOff,
                      .selectionMode = QAbstractItemView::NoSelection,
                      .seeThrough = true});
  setUpVaryingRowList(*m_list, 24);
  // Watched separately from the card's own resize: the viewport also narrows when the vertical
  // scroll bar appears.
  m_list->viewport()->installEventFilter(this);
  m_delegate = new FiscalEntryTileDelegate(*m_queue, m_list);
  m_list->setItemDelegate(m_delegate);
  connect(m_delegate, &FiscalEntryTileDelegate::pressed, this, &FiscalEntryDocumentsCard::press);
  // A tile's buttons are reached from the keyboard and read by a screen reader as any list's.
  new ListKeys(*m_list, -1, {});
  const RowHover* hover = RowHover::of(*m_list);
  // A negative control means the pointer is over no button or copy target, so the arrow returns.
  connect(hover, &RowHover::moved, this, [this, hover] {
    m_list->viewport()->setCursor(hover->control() >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  });
  column.addWidget(m_list, 1);
}

FiscalEntryDocumentsCard::~FiscalEntryDocumentsCard() = default;

QWidget& FiscalEntryDocumentsCard::emptyBox() const {
  return *m_empty;
}

bool FiscalEntryDocumentsCard::filterBesideTitle() const {
  return m_heading->direction() == QBoxLayout::LeftToRight;
}

void FiscalEntryDocumentsCard::render(const Input& input) {
  m_filter->setValue(input.statusFilter);
  // Set on each render, outside the version check, since the busy document can change while the
  // list stays the same.
  m_queue->setBusyDocumentId(input.busyDocumentId);
  // The documents are handed over only under a new version, so the owner must change it with every
  // change to the list or the old tiles stay on screen.
  if (input.version != m_shownVersion) {
    m_shownVersion = input.version;
    m_queue->setDocuments(input.documents);
  }
  // Exactly one of the three is visible: progress while loading, even if documents are present,
  // then the empty state or the list.
  m_progress->setVisible(input.loading);
  m_empty->setVisible(!input.loading && input.documents.isEmpty());
  m_list->setVisible(!input.loading && !input.documents.isEmpty());
}

void FiscalEntryDocumentsCard::press(int row, TileHit hit) {
  // The document is fetched before anything runs, because an action may change the queue and row
  // numbers would then point elsewhere.
  const FiscalEntryDocument document = m_queue->document(row);
  if (hit.kind == TileHit::Kind::Copy) {
    const TileLine& line = m_queue->tile(row).lines[hit.line];
    if (m_actions.copy) m_actions.copy(line.copyValue, line.copyLabel);
    return;
  }
  // A QCoro task starts at once and goes on without being awaited here. It takes the document by
  // value, as this method has returned long before the action ends.
  runTracked(document, hit.action);
}

QCoro::Task<> FiscalEntryDocumentsCard::runTracked(FiscalEntryDocument document,
                                                   TileAction action) {
  // Checked before the mark is set, so a card without this action never shows one as running.
  if (!m_actions.run) co_return;
  // The card may be destroyed while the action is awaited, so no member is touched afterwards
  // until this pointer has been checked.
  const QPointer<FiscalEntryDocumentsCard> self(this);
  // Taken now because the document is moved into the action below, and the same id is needed to
  // clear the mark.
  const qint64 id = document.id;
  m_queue->setRunning(id, action, true);
  co_await m_actions.run(std::move(document), action);
  if (!self) co_return;
  m_queue->setRunning(id, action, false);
}

QRect FiscalEntryDocumentsCard::targetRect(int row, TileHit target) const {
  const QRect item = m_list->visualRect(m_queue->index(row));
  // A row the list gives no valid rectangle for, such as one out of range, yields an empty
  // rectangle.
  return item.isValid() ? m_delegate->targetRect(row, item, target) : QRect();
}

void FiscalEntryDocumentsCard::fitWidths() {
  const int width = this->width();
  const bool beside = width >= kBesideFrom;
  m_heading->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // Bottom alignment only makes sense beside the title; stacked, it is dropped so the holder can
  // fill its place.
  m_heading->setAlignment(m_filterHolder, beside ? Qt::AlignBottom : Qt::Alignment());
  // Equal limits fix the width at 280. Both are also reset below 520, or a card that had been
  // wider would keep the old fixed width.
  m_filter->setMaximumWidth(width >= kNarrowFilterFrom ? kFilterWidth : QWIDGETSIZE_MAX);
  m_filter->setMinimumWidth(width >= kNarrowFilterFrom ? kFilterWidth : 0);
  m_delegate->setWidth(m_list->viewport()->width());
}

void FiscalEntryDocumentsCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitWidths();
}

bool FiscalEntryDocumentsCard::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    // The delegate is refreshed before the new layout, which asks it for the tile sizes again
    // under the changed theme.
    m_delegate->refresh();
    m_list->doItemsLayout();
  }
  return QWidget::event(event);
}

bool FiscalEntryDocumentsCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::Resize)
    m_delegate->setWidth(m_list->viewport()->width());
  // The event is only observed: it goes on to the base filter, so the viewport still handles its
  // own resize.
  return QWidget::eventFilter(watched, event);
}
