/*
 * Draws the rounded frame around a table and stacks a header and rows inside it, with helpers that
 * build the title line and the hint around such a table. The caller supplies the header widget and
 * the test for a wide row; each resize applies that test to show or hide the header. Painting then
 * adds a line under the header only while it is visible.
 */
#include "app/features/settings/view/icms_table_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

IcmsTableBox::IcmsTableBox(std::function<bool(int)> wideAt, QWidget* header, QWidget* parent)
    : QWidget(parent), m_wideAt(std::move(wideAt)), m_header(header) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  m_header->setParent(this);
  // The 8 pixels match the side padding of the rows, which keeps headings and cells aligned.
  m_header->setContentsMargins(8, 0, 8, 0);
  column->addWidget(m_header);
  m_rows = new QVBoxLayout;
  m_rows->setSpacing(0);
  column->addLayout(m_rows);
}

void IcmsTableBox::addRow(QWidget* row) {
  m_rows->addWidget(row);
}

// With rows that turn wide at 880, the header appears from a box width of 882.
void IcmsTableBox::resizeEvent(QResizeEvent*) {
  // The rows stand in the box less its one-pixel border.
  m_header->setVisible(m_wideAt(width() - 2));
}

void IcmsTableBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.card);
  // The half-pixel inset centres the one-pixel pen on whole pixels; without it the border would
  // blur over two.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  if (m_header->isVisible()) {
    painter.setPen(QPen(p.border, 1));
    // bottom() is the header's last pixel row, and adding 0.5 puts the line on its centre.
    const qreal y = m_header->geometry().bottom() + 0.5;
    painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
  }
}

ThemedLabel* makeEditorHeader(const QString& title, QWidget* buttons, QVBoxLayout& column,
                              QWidget* parent) {
  auto* line = new QHBoxLayout;
  line->setSpacing(10);
  line->addWidget(new ThemedLabel(
      title,
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.titleSmall, 14, 800), paletteAt(w).textPrimary};
      },
      parent));
  // Starts empty and is returned, so the caller can set the count on each render.
  auto* count = new ThemedLabel(
      {},
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 12, 600), paletteAt(w).textMuted};
      },
      parent);
  line->addWidget(count);
  line->addStretch(1);
  line->addWidget(buttons);
  column.addLayout(line);
  return count;
}

ThemedLabel* makeEditorHint(const QString& text, QWidget* parent) {
  auto* hint = new ThemedLabel(
      text,
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 12, 500), paletteAt(w).textMuted};
      },
      parent);
  hint->setWordWrap(true);
  return hint;
}
