/*
 * Gives the app's item views their shared scrolling, selection and look, then lets a caller add
 * row geometry or one stretching column. What must follow later resizes sits in two small event
 * filters, which take the view as QObject parent and so live as long as it does. Each works out
 * its setting at once, then again on a resize, and passes the event on.
 */
#include "app/widgets/lists/list_view_setup.h"

#include <QEvent>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "app/widgets/lists/list_accessible.h"
#include "app/widgets/lists/row_hover.h"

namespace {

// Sizes the filling column of a view on every resize of its viewport.
class ColumnFill final : public QObject {
 public:
  explicit ColumnFill(QTableView& view) : QObject(&view), m_view(view) {
    setObjectName(QStringLiteral("columnFill"));
    // The viewport is watched because its width, without the vertical bar, is the room the columns
    // share.
    view.viewport()->installEventFilter(this);
  }
  void set(int column, int leastWidth) {
    m_column = column;
    m_least = leastWidth;
    apply();
  }
  void apply() {
    QHeaderView& header = *m_view.horizontalHeader();
    // The header's length counts the filling column too, so its present width is taken out. With
    // 300 for the others and a least width of 150, a viewport of 800 gives 500; one of 400 gives
    // 150, and the columns run past its edge.
    const int others = header.length() - header.sectionSize(m_column);
    const int width = std::max(m_least, m_view.viewport()->width() - others);
    if (header.sectionSize(m_column) != width) header.resizeSection(m_column, width);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) apply();
    return false;
  }

 private:
  QTableView& m_view;
  int m_column = 0, m_least = 0;
};

// Shows the sideways bar of a view only while it is narrower than its columns, set on each
// resize before the view lays itself out for it.
class SidewaysBar final : public QObject {
 public:
  SidewaysBar(QAbstractItemView& view, int columnsWidth)
      : QObject(&view), m_view(view), m_columnsWidth(columnsWidth) {
    view.installEventFilter(this);
    apply();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) apply();
    return false;
  }

 private:
  void apply() {
    // The view's outer width is compared, since showing the bar does not change it and so cannot
    // flip the choice back.
    m_view.setHorizontalScrollBarPolicy(m_view.width() < m_columnsWidth ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
  }
  QAbstractItemView& m_view;
  int m_columnsWidth;
};

}  // namespace

void setUpList(QAbstractItemView& view, const ListOptions& options) {
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  if (options.sidewaysBarBelow > 0)
    new SidewaysBar(view, options.sidewaysBarBelow);
  else
    view.setHorizontalScrollBarPolicy(options.horizontalBar);
  view.setVerticalScrollBarPolicy(options.verticalBar);
  view.setSelectionBehavior(options.selectionBehavior);
  view.setSelectionMode(options.selectionMode);
  view.setEditTriggers(options.editTriggers);
  view.setFrameShape(QFrame::NoFrame);
  view.setTextElideMode(Qt::ElideRight);
  view.setFocusPolicy(Qt::StrongFocus);
  // The delegates tint a selected row themselves; the style's solid highlight would hide it.
  QPalette colors = view.palette();
  colors.setColor(QPalette::Highlight, Qt::transparent);
  view.setPalette(colors);
  if (options.seeThrough) {
    view.setAutoFillBackground(false);
    // The viewport is a widget with its own background fill, so clearing the view's flag alone is
    // not enough.
    view.viewport()->setAutoFillBackground(false);
  }
  RowHover::follow(view);
  // Every list, so that none leaves a screen reader holding the interface of a row gone.
  exposeCellControls(view);
}

void setUpFixedRowGrid(QTableView& view, int rowHeight) {
  view.setShowGrid(false);
  view.setWordWrap(false);
  view.setCornerButtonEnabled(false);
  QHeaderView& rows = *view.verticalHeader();
  rows.hide();
  rows.setSectionResizeMode(QHeaderView::Fixed);
  rows.setMinimumSectionSize(1);
  rows.setDefaultSectionSize(rowHeight);
  // Fixed stops dragging by the user, while resizeSection, which ColumnFill relies on, still
  // works.
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.horizontalHeader()->setMinimumSectionSize(0);
}

void setUpVaryingRowList(QListView& view, int scrollStep) {
  view.setUniformItemSizes(false);
  view.setResizeMode(QListView::Adjust);
  view.verticalScrollBar()->setSingleStep(scrollStep);
}

void fillWithColumn(QTableView& view, int column, int leastWidth) {
  // ColumnFill has no Q_OBJECT, so the object name alone tells it from the view's other children
  // and must match the constructor's. Reusing it keeps two filters from setting widths on the same
  // header.
  auto* fill =
      view.findChild<ColumnFill*>(QStringLiteral("columnFill"), Qt::FindDirectChildrenOnly);
  if (!fill) fill = new ColumnFill(view);
  fill->set(column, leastWidth);
}
