/*
 * Paints a table header in colours and fonts asked from a callback at each paint, with a tick box
 * in one column. The shown state comes from the owner: a click emits a request and leaves the
 * stored state alone until the owner sets it. Painting, pressing and releasing derive the box from
 * the same rectangle calculation, so the click area follows the column's position, its width and
 * the chosen placement.
 */
#include "app/widgets/lists/tick_all_header.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/widgets/lists/list_painters.h"

TickAllHeader::TickAllHeader(LookOf look, int tickColumn, QWidget* parent)
    : FixedHeightHeader(parent), m_look(std::move(look)), m_tickColumn(tickColumn) {
  setSectionsClickable(false);
  setSectionsMovable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Fixed);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TickAllHeader::setTickState(bool ticked, bool enabled) {
  // This form gives ticked or empty; the partly ticked state needs the other overload.
  setTickState(ticked ? Qt::Checked : Qt::Unchecked, enabled);
}

void TickAllHeader::setTickState(Qt::CheckState state, bool enabled) {
  if (state == m_state && enabled == m_enabled) return;
  m_state = state;
  m_enabled = enabled;
  viewport()->update();
}

void TickAllHeader::setTickPlacement(bool centred, int inset) {
  m_centred = centred;
  m_inset = inset;
  viewport()->update();
}

QRect TickAllHeader::tickRectIn(const QRect& section) const {
  return tickBoxRect(section, this, m_centred, m_inset);
}

QRect TickAllHeader::tickRect() const {
  const QRect section(sectionViewportPosition(m_tickColumn), 0, sectionSize(m_tickColumn),
                      viewport()->height());
  return tickRectIn(section);
}

void TickAllHeader::paintEvent(QPaintEvent* event) {
  // The inner block ends this painter before the base class opens its own on the same viewport.
  // The band goes first so that the sections are drawn over it.
  const Look look = m_look(this);
  {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), look.fill);
    if (look.line.isValid())
      painter.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1), look.line);
  }
  QHeaderView::paintEvent(event);
}

void TickAllHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (logicalIndex == m_tickColumn) {
    paintTickBox(*painter, tickRectIn(rect), m_state, m_enabled, this);
    return;
  }
  const Look look = m_look(this);
  painter->save();
  painter->setFont(look.title.font);
  painter->setPen(look.title.color);
  const QVariant alignment =
      model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole)
              : QVariant();
  const QString title =
      model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
  paintElidedText(*painter, rect.marginsRemoved(m_padding), title,
                  alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment());
  painter->restore();
}

void TickAllHeader::requestToggle() {
  // Only an empty box asks for true; ticked and partly ticked both ask for false. Nothing is
  // emitted while the box is disabled.
  if (m_enabled) emit toggled(m_state == Qt::Unchecked);
}

void TickAllHeader::mousePressEvent(QMouseEvent* event) {
  // The hit area reaches 3 pixels past the box on each side, so a box 16 wide takes presses over
  // 22. The result is kept for the release.
  m_pressed = event->button() == Qt::LeftButton &&
              tickRect().adjusted(-3, -3, 3, 3).contains(event->position().toPoint());
  event->accept();
}

void TickAllHeader::mouseReleaseEvent(QMouseEvent* event) {
  const bool onBox = tickRect().adjusted(-3, -3, 3, 3).contains(event->position().toPoint());
  // A toggle needs both press and release of the left button on the box, so dragging off it before
  // letting go cancels the click.
  if (m_pressed && onBox && event->button() == Qt::LeftButton) requestToggle();
  m_pressed = false;
  event->accept();
}

bool TickAllHeader::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // A title cut by its column shows whole in its tooltip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int column = logicalIndexAt(help->pos());
    const QString title =
        model() && column >= 0 ? model()->headerData(column, orientation()).toString() : QString();
    // This is the width paintSection leaves for the title: a section of 120 with 8 of padding left
    // and right has room for 104. A position outside the sections gives column -1 and no room.
    const int room = column >= 0 ? sectionSize(column) - m_padding.left() - m_padding.right() : 0;
    if (column != m_tickColumn && textIsElided(m_look(this).title.font, title, room))
      QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(title), this);
    else
      QToolTip::hideText();
    // Tooltip events end here, so the base class does not answer them with a tooltip of its own.
    return true;
  }
  return QHeaderView::event(event);
}
