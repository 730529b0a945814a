/*
 * Draws and drives the closed field, the rows and the overlay that holds the open list. The
 * overlay builds a row for each item in its constructor, keeps the keyboard focus for the whole
 * list and tracks the current row in m_active; a click, a key or a reader's choice ends in the
 * drop-down's pick. Position and look come by two paths: place sets the panel from the field's
 * position, and follow passes the share of the motion to FadeScaleEffect. place reads opensUpward,
 * so the drop-down sets that before it inserts the overlay.
 */
#include "gallery/src/selection/dropdown_parts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace delmora {

namespace {

constexpr int kGapBelow = 6, kGapAbove = 18, kRadius = 8;

QFont bodyFont(const QWidget* widget, int weight) {
  return Theme::of(widget).text.bodyMedium.fontAt(14, weight);
}

// The white rounded box the rows scroll in.
class PanelFrame final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ComponentGreys& greys = Theme::of(this).greys;
    painter.setPen(QPen(greys.panelBorder, 1));
    painter.setBrush(greys.panel);
    // The half pixel inset keeps the border, 1 wide, whole and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  }
};

}  // namespace

DropdownField::DropdownField(DDropdown& dropdown)
    : QWidget(&dropdown), m_dropdown(dropdown), m_border(this, easeOut()), m_turn(this, easeOut()) {
  setObjectName(u"dropdownField"_s);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  // Read as a combo box named by its drop-down (else its hint) whose value is the shown choice.
  setAccessibleLook(this, AccessibleLook::comboBox([this] { return m_dropdown.readerName(); },
                                                   [this] { return m_dropdown.takesInput(); },
                                                   [this] { return m_dropdown.currentLabel(); },
                                                   [this] { m_dropdown.toggle(); }));
}

QSize DropdownField::sizeHint() const {
  return QSize(200, Theme::of(this).fieldHeight());
}

QSize DropdownField::minimumSizeHint() const {
  return sizeHint();
}

// Also called when the field is enabled or disabled, with the open state unchanged, to renew the
// cursor and focus policy. Those two go by fieldEnabled, not by the widget's own isEnabled.
void DropdownField::followOpen(bool open) {
  const Motion& motion = Theme::of(this).motion;
  m_border.moveTo(open ? 1 : 0, motion.dropdownBorder);
  m_turn.moveTo(open ? 1 : 0, motion.dropdownOpen);
  setCursor(m_dropdown.fieldEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  setFocusPolicy(m_dropdown.fieldEnabled() ? Qt::StrongFocus : Qt::NoFocus);
}

QColor DropdownField::borderColor() const {
  const Theme& theme = Theme::of(this);
  return lerpColor(theme.greys.fieldBorder, theme.colors.primary, m_border.value());
}

qreal DropdownField::borderWidth() const {
  return 1 + 0.5 * m_border.value();
}

QColor DropdownField::background() const {
  const ComponentGreys& greys = Theme::of(this).greys;
  return m_dropdown.takesInput() ? greys.fieldFill : greys.fieldFillDisabled;
}

void DropdownField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = borderWidth();
  // A pen is centred on its path, so half the border's width is taken off each side; otherwise the
  // widget's edge would cut the line.
  const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
  painter.setPen(QPen(borderColor(), width));
  painter.setBrush(background());
  painter.drawRoundedRect(box, kRadius, kRadius);
  const QColor primary = Theme::of(this).colors.primary;
  if (m_hovered && m_dropdown.takesInput()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, 0.05));
    painter.drawRoundedRect(box, kRadius, kRadius);
  }

  qreal x = 12;
  const DDropdownItem* item = m_dropdown.current();
  if (item && !item->icon.isEmpty()) {
    Icons::paint(painter, item->icon, QRectF(x, 0, 18, height()), 18, primary);
    x += 18 + 8;
  }
  const QString text = item ? item->label : m_dropdown.hint();
  const QFont font = bodyFont(this, 700);
  painter.setFont(font);
  const ComponentGreys& greys = Theme::of(this).greys;
  painter.setPen(item ? greys.fieldText : greys.hint);
  // The arrow's 24, the 12 beside it and a gap of 8 are kept free: a field 200 wide gives the text
  // 144, or 118 when an icon has moved x to 38.
  const QRectF textBox(x, 0, qMax<qreal>(0, this->width() - 12 - 24 - 8 - x), height());
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));

  painter.save();
  const QPointF centre(this->width() - 12 - 12, height() / 2.0);
  painter.translate(centre);
  // The painter was moved to the arrow's centre, so the arrow turns in place, by half a turn when
  // fully open.
  painter.rotate(180 * m_turn.value());
  Icons::paint(painter, icon::keyboardArrowDownRounded, QRectF(-12, -12, 24, 24), 24, greys.arrow);
  painter.restore();
  // The open border already marks the field, so the ring waits until that share is back at 0.
  if (hasFocus() && m_border.value() == 0)
    paintFocusRing(painter, QRectF(rect()), kRadius, primary);
}

void DropdownField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    m_dropdown.toggle();
}

void DropdownField::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the field while its list is open (a reader moved the focus back to it) are
  // the list's.
  if (QWidget* entry = m_dropdown.overlayEntry(); entry && m_dropdown.isOpen()) {
    // A list that is fading out still counts as open, so keys pressed in that time go to it as
    // well.
    QCoreApplication::sendEvent(entry, event);
    return;
  }
  // The keyboard's activation of a focused field opens its list.
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
      m_dropdown.toggle();
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool DropdownField::event(QEvent* event) {
  // Tab on the field while its list is open closes the list and moves on from the field.
  if (event->type() == QEvent::KeyPress) {
    // Caught here because QWidget::event uses Tab to move the focus before keyPressEvent would see
    // it. There is no return: the base call below does the moving on.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && m_dropdown.isOpen())
      m_dropdown.closePanel();
  }
  return QWidget::event(event);
}

void DropdownField::enterEvent(QEnterEvent*) {
  m_hovered = true;
  update();
}

void DropdownField::leaveEvent(QEvent*) {
  m_hovered = false;
  update();
}

DropdownItemRow::DropdownItemRow(DDropdownItem item, bool selected, int itemMotion, QWidget* parent)
    : QWidget(parent),
      m_item(std::move(item)),
      m_selected(selected),
      m_itemMotion(itemMotion),
      m_hover(this, easeOut()) {
  setCursor(Qt::PointingHandCursor);
  // DropdownOverlay::place counts 42 for each row, so the two numbers have to change together.
  setMinimumHeight(42);
}

void DropdownItemRow::setActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  update();
}

void DropdownItemRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor primary = Theme::of(this).colors.primary;
  const ComponentGreys& greys = Theme::of(this).greys;
  // A selected row has a fixed tint. Another row gets 0.045 at once when the keys are on it, and a
  // part of that by the hover share under the mouse.
  const qreal opacity = m_selected ? 0.08 : 0.045 * (m_active ? 1 : m_hover.value());
  if (opacity > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, opacity));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
  }
  qreal x = 12;
  if (!m_item.icon.isEmpty()) {
    Icons::paint(painter, m_item.icon, QRectF(x, 0, 18, height()), 18,
                 m_selected ? primary : greys.itemIcon);
    x += 18 + 10;
  }
  // The tick of a selected row takes 18 and a gap of 8: in a row 200 wide the text ends at 162
  // instead of 188.
  const qreal right = width() - 12 - (m_selected ? 18 + 8 : 0);
  const QFont font = bodyFont(this, m_selected ? 700 : 500);
  painter.setFont(font);
  painter.setPen(m_selected ? primary : greys.fieldText);
  const QRectF textBox(x, 0, qMax<qreal>(0, right - x), height());
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(m_item.label, Qt::ElideRight, textBox.width()));
  if (m_selected)
    Icons::paint(painter, icon::checkRounded, QRectF(width() - 12 - 18, 0, 18, height()), 18,
                 primary);
  if (m_active) paintFocusRing(painter, QRectF(rect()), 6, primary);
}

void DropdownItemRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit picked(m_item.value);
}

void DropdownItemRow::enterEvent(QEnterEvent*) {
  m_hover.moveTo(1, m_itemMotion);
}

void DropdownItemRow::leaveEvent(QEvent*) {
  m_hover.moveTo(0, m_itemMotion);
}

void FadeScaleEffect::set(qreal opacity, qreal scale, bool fromBottom) {
  m_opacity = opacity;
  m_scale = scale;
  m_fromBottom = fromBottom;
  update();
}

void FadeScaleEffect::draw(QPainter* painter) {
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
  const QRectF box(offset, pixmap.deviceIndependentSize());
  // The edge nearest the field stays still while the panel scales: at 0.97 a panel 100 high falls
  // short by 3 at its far edge.
  const QPointF origin(box.center().x(), m_fromBottom ? box.bottom() : box.top());
  painter->save();
  painter->setOpacity(painter->opacity() * m_opacity);
  painter->translate(origin);
  painter->scale(m_scale, m_scale);
  painter->translate(-origin);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

// Built when the list opens and dropped when it closes, so each opening reads the items, the value
// and the theme's item motion afresh.
DropdownOverlay::DropdownOverlay(DDropdown& dropdown, QWidget& window)
    : OverlayEntry(&window), m_dropdown(&dropdown) {
  setObjectName(u"dropdownOverlay"_s);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);

  auto* frame = new PanelFrame(this);
  frame->setObjectName(u"dropdownPanel"_s);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(frame);
  // The overlay keeps the focus, so the arrows reach the list rather than scroll it.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QWidget(scroll);
  list->setAutoFillBackground(false);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(6, 6, 6, 6);
  rows->setSpacing(2);
  const int itemMotion = Theme::of(&dropdown).motion.dropdownItem;
  for (const DDropdownItem& item : dropdown.items()) {
    const bool selected = dropdown.value() == item.value;
    auto* row = new DropdownItemRow(item, selected, itemMotion, list);
    connect(row, &DropdownItemRow::picked, this, [this](const QString& value) {
      if (m_dropdown) m_dropdown->pick(value);
    });
    // With duplicate values more than one row is selected; the keys start from the first.
    if (selected && m_active < 0) m_active = int(m_rows.size());
    m_rows.append(row);
    rows->addWidget(row);
  }
  // The stretch takes up spare height, so the rows stay together at the top.
  rows->addStretch();
  scroll->setWidget(list);
  list->setAutoFillBackground(false);  // setWidget turns it on; the panel's white shows through
  frameLayout->addWidget(scroll);
  m_scroll = scroll;
  m_panel = frame;
  m_effect = new FadeScaleEffect(frame);
  frame->setGraphicsEffect(m_effect);

  // The panel follows the field when it or anything holding it moves (a scrolled screen).
  for (QWidget* w = dropdown.field(); w && w != &window; w = w->parentWidget()) {
    // The window itself is left out, as its resizes come through the overlay layer.
    w->installEventFilter(this);
    m_watched.append(w);
  }
  // A reader names rows by index, and its picks and moves run through the same pick and moveActive
  // as the keys.
  setAccessibleLook(this, AccessibleLook::list(
                              [this] { return m_dropdown ? m_dropdown->readerName() : QString(); },
                              [this] {
                                QList<AccessibleItem> items;
                                for (int i = 0; i < int(m_rows.size()); ++i) {
                                  DropdownItemRow* row = m_rows[i];
                                  items.append({row->item().label,
                                                QRect(row->mapTo(this, QPoint(0, 0)), row->size()),
                                                row->selected(), i == m_active});
                                }
                                return items;
                              },
                              [this](int index) { pick(index); },
                              [this](int index) {
                                setFocus(Qt::OtherFocusReason);
                                moveActive(index);
                              }));
}

DropdownOverlay::~DropdownOverlay() {
  for (const auto& w : m_watched)
    if (w) w->removeEventFilter(this);
}

// Called by the layer on insert and on a window resize, and by eventFilter when the field or a
// widget holding it moves. The overlay covers the whole window so that it catches clicks outside
// the panel; only m_panel is set by the field.
void DropdownOverlay::place(const QRect& windowRect) {
  setGeometry(windowRect);
  if (!m_dropdown) return;
  DDropdown& dropdown = *m_dropdown;
  QWidget* field = dropdown.field();
  const QPoint top = field->mapTo(parentWidget(), QPoint(0, 0));
  const int items = int(dropdown.items().size());
  // Margins of 6 and 6, rows of 42 and gaps of 2: 3 items make 12 + 126 + 4 = 142. Past the
  // panel's maximum the height is cut and the list scrolls.
  const int content = 12 + items * 42 + qMax(0, items - 1) * 2;
  const int height = qMin(content, dropdown.m_panelMaxHeight);
  // Upward, the top is set from the estimate: 3 items give 132 + 18 = 150 above the field, so a
  // panel 142 high ends 8 above it.
  const int y = dropdown.opensUpward() ? top.y() - (dropdown.estimatedPanelHeight() + kGapAbove)
                                       : top.y() + field->height() + kGapBelow;
  m_panel->setGeometry(top.x(), y, field->width(), height);
  // A field hidden along with its page takes the panel with it, and its Show event brings the
  // panel back.
  m_panel->setVisible(field->isVisible());
  update();
}

// The share runs from 0 to 1 on opening and from 1 to 0 on closing, so each way has its own curve.
qreal DropdownOverlay::opacity() const {
  if (!m_dropdown) return 0;
  const qreal share = m_dropdown->openShare();
  return (m_dropdown->m_closing ? easeIn() : easeOut()).valueForProgress(share);
}

void DropdownOverlay::follow() {
  if (!m_dropdown) return;
  const QEasingCurve outCubic(QEasingCurve::OutCubic);
  // The scale goes from 0.97 to 1: at a share of 0.5 the curve gives 0.875 and the scale is
  // 0.99625.
  m_effect->set(opacity(), 0.97 + 0.03 * outCubic.valueForProgress(m_dropdown->openShare()),
                m_dropdown->opensUpward());
  update();
}

void DropdownOverlay::paintEvent(QPaintEvent*) {
  if (!m_panel->isVisible()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The panel's effect does not cover what the overlay paints, so the shadows get the same opacity
  // here to fade with it.
  painter.setOpacity(opacity());
  const QRectF box = QRectF(m_panel->geometry());
  paintSoftShadow(painter, box, kRadius, QColor(0, 0, 0, 26), 10, 22);
  paintSoftShadow(painter, box, kRadius, QColor(0, 0, 0, 10), 2, 4);
}

void DropdownOverlay::mousePressEvent(QMouseEvent* event) {
  // Accepted wherever it falls, so the click that closes the list is not passed on to the window.
  event->accept();
  if (!m_panel->geometry().contains(event->position().toPoint()) && m_dropdown)
    m_dropdown->closePanel();
}

void DropdownOverlay::takeFocus() {
  // A list that was replaced or is on its way out must not pull the focus back from the field.
  if (!m_dropdown || m_dropdown->overlayEntry() != this || m_dropdown->m_closing) return;
  setFocus(Qt::PopupFocusReason);
  // A reader is told of the row the keys start from, not only of the list.
  if (m_active >= 0) announceItemFocus(this, m_active);
}

void DropdownOverlay::keyPressEvent(QKeyEvent* event) {
  if (!m_dropdown) return event->ignore();
  // An empty list gives -1 here, an index that moveActive turns down.
  const int last = int(m_rows.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Escape:
      m_dropdown->closePanel();
      break;
    case Qt::Key_Down:
      moveActive(qMin(m_active + 1, last));
      break;
    case Qt::Key_Up:
      moveActive(qMax(m_active - 1, 0));
      break;
    case Qt::Key_Home:
      moveActive(0);
      break;
    case Qt::Key_End:
      moveActive(last);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // The key that opened the list may still be held and repeat into the overlay; without this
      // test it would pick at once.
      if (!event->isAutoRepeat()) pick(m_active);
      break;
    default: {
      const QString typed = event->text();
      // A single printable character is a search; other keys are ignored and so go on to the
      // parent. A character that matches no row is still accepted.
      if (typed.size() != 1 || !typed.front().isPrint()) return event->ignore();
      if (const int next = nextStartingWith(typed.front()); next >= 0) moveActive(next);
    }
  }
  event->accept();
}

bool DropdownOverlay::focusNextPrevChild(bool next) {
  // Tab leaves the list as it would the field: closed, and on to the next control.
  if (!m_dropdown) return OverlayEntry::focusNextPrevChild(next);
  QWidget* field = m_dropdown->field();
  // closePanel hands the focus to the field and may start the fade. The Tab sent next then finds
  // the list still open, and the second closePanel in DropdownField::event takes it off at once.
  // This object outlives the call, as the layer's remove uses deleteLater.
  m_dropdown->closePanel();
  QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                next ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(field, &tab);
  return true;
}

namespace {

// A character as a reader of the list types it: without case or accent.
QChar folded(QChar c) {
  // Decomposition splits É into E and its accent; front keeps the E, which folds to e.
  return QString(c).normalized(QString::NormalizationForm_D).front().toCaseFolded();
}

}  // namespace

// Starts after the active row and wraps, with the active row itself last: with 5 rows and row 3
// active the order is 4, 0, 1, 2, 3. Typing the same letter again thus walks through its rows. An
// empty list skips the loop, and with it a division by 0.
int DropdownOverlay::nextStartingWith(QChar typed) const {
  const int count = int(m_rows.size());
  const QChar wanted = folded(typed);
  for (int step = 1; step <= count; ++step) {
    const int index = (m_active + step) % count;
    const QString label = m_rows[index]->item().label.trimmed();
    if (!label.isEmpty() && folded(label.front()) == wanted) return index;
  }
  return -1;
}

void DropdownOverlay::moveActive(int index) {
  if (index < 0 || index >= int(m_rows.size())) return;
  if (m_active >= 0 && m_active < int(m_rows.size())) m_rows[m_active]->setActive(false);
  m_active = index;
  DropdownItemRow* row = m_rows[index];
  row->setActive(true);
  // The margin of 6 matches the list's own, so the first and last rows come into view with the
  // space around them.
  m_scroll->ensureWidgetVisible(row, 0, 6);
  announceItemFocus(this, index);
}

void DropdownOverlay::pick(int index) {
  // Enter with no row active passes an index below 0; nothing is picked and the list stays open.
  if (m_dropdown && index >= 0 && index < int(m_rows.size()))
    m_dropdown->pick(m_rows[index]->item().value);
}

bool DropdownOverlay::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // place changes only the overlay and its panel, which are not watched, so it does not set
      // this filter off again.
      if (parentWidget()) place(parentWidget()->rect());
      break;
    default:
      break;
  }
  return OverlayEntry::eventFilter(watched, event);
}

}  // namespace delmora
