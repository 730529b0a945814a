/*
 * Runs two controls that ask for a new value through `changed` and show it when setValue brings it
 * back. The drop-down opens by putting a DropdownOverlay on the window's OverlayLayer and drives
 * it with m_controller, whose value goes into m_openShare and on to the overlay through follow.
 * Closing runs the motion back and ends in finishClose, which takes the overlay off. The switch
 * draws its whole row itself, with m_slide moving both the thumb and the track's colour.
 */
#include "gallery/src/selection/delmora_selection.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace delmora {

DDropdown::DDropdown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_label = new DFieldLabel({}, this);
  m_field = new DropdownField(*this);
  layout->addWidget(m_label);
  layout->addWidget(m_field);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The controller runs in a straight line, Qt's default; the overlay applies its own easing to
  // the share.
  connect(&m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_openShare = value.toReal();
    if (m_entry) m_entry->follow();
  });
  connect(&m_controller, &QAbstractAnimation::finished, this, [this] {
    if (m_closing) finishClose();
  });
  m_field->followOpen(false);
}

// The overlay is a child of the window, not of the drop-down, so it has to be taken off here. The
// field still exists at this point, as child widgets go in the base destructor.
DDropdown::~DDropdown() {
  finishClose();
}

void DDropdown::setItems(QList<DDropdownItem> items) {
  m_items = std::move(items);
  m_field->update();
}

// The label is read before and after the change, so a reader is told only when the shown text
// differs; two values with the same label stay silent. `changed` is not emitted.
void DDropdown::setValue(std::optional<QString> value) {
  const QString shown = currentLabel();
  m_value = std::move(value);
  m_field->update();
  if (currentLabel() != shown) announceValueChange(m_field, currentLabel());
}

void DDropdown::setHint(QString hint) {
  m_hint = std::move(hint);
  m_field->update();
}

void DDropdown::setFieldEnabled(bool enabled) {
  const bool changed = enabled != m_enabled;
  m_enabled = enabled;
  // followOpen also sets the field's cursor and focus policy from m_enabled, so it runs after the
  // assignment, with the open state as it was.
  m_field->followOpen(m_isOpen);
  m_field->update();
  if (changed) announceEnabledChange(m_field);
}

// With duplicate values the first item wins. A value that names no item gives null, and the field
// then shows the hint.
const DDropdownItem* DDropdown::current() const {
  if (!m_value) return nullptr;
  for (const DDropdownItem& item : m_items)
    if (item.value == *m_value) return &item;
  return nullptr;
}

QString DDropdown::currentLabel() const {
  const DDropdownItem* item = current();
  return item ? item->label : QString();
}

QString DDropdown::readerName() const {
  return accessibleName().isEmpty() ? m_hint : accessibleName();
}

// Counts 44 for each item, with one item as the least and the panel's maximum as the most: 3 items
// give 132, 10 items with a maximum of 320 give 320, and none give 44. The inner qMax keeps the
// bounds in order when the maximum is set below 44.
int DDropdown::estimatedPanelHeight() const {
  return qBound(44, int(m_items.size()) * 44, qMax(44, m_panelMaxHeight));
}

QWidget* DDropdown::overlayEntry() const {
  return m_entry.data();
}

QWidget* DDropdown::panel() const {
  return m_entry ? m_entry->panel() : nullptr;
}

void DDropdown::toggle() {
  if (!takesInput()) return;
  // A panel still fading out keeps m_entry set, so a toggle then goes to closePanel, which removes
  // it at once instead of opening a new one.
  if (m_entry)
    closePanel();
  else
    openPanel();
}

void DDropdown::openPanel() {
  if (!m_field->isVisible()) return;
  QWidget* window = m_field->window();
  const int top = m_field->mapTo(window, QPoint(0, 0)).y();
  const int roomBelow = window->height() - (top + m_field->height());
  // Three items need 132 + 12 = 144 below the field. This is settled before the insert below,
  // since insert calls place, which reads it.
  m_opensUpward = roomBelow < estimatedPanelHeight() + 12;

  m_closing = false;
  m_entry = new DropdownOverlay(*this, *window);
  OverlayLayer::of(window).insert(m_entry);
  m_isOpen = true;
  m_field->followOpen(true);

  m_controller.stop();
  m_openShare = 0;
  const int duration = Theme::of(this).motion.dropdownOpen;
  if (duration > 0) {
    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    m_controller.setDuration(duration);
    m_controller.start();
  } else {
    // Without a motion no value arrives from the controller, so the share is set by hand for the
    // follow below.
    m_openShare = 1;
  }
  m_entry->follow();
  // The keys go to the open list at once, wherever the focus was: a list opened over another
  // control (a grid under the panel) leaves none of them to it.
  m_entry->takeFocus();
}

void DDropdown::closePanel(bool immediate) {
  if (!m_entry) return;
  // The keys go back to the field the list was opened from.
  if (QWidget* focused = window()->focusWidget();
      focused && (focused == m_entry || m_entry->isAncestorOf(focused)))
    m_field->setFocus(Qt::OtherFocusReason);
  const int duration = Theme::of(this).motion.dropdownClose;
  // A close that finds a motion running (still opening, or already closing) removes at once.
  if (!immediate && m_controller.state() != QAbstractAnimation::Running && duration > 0) {
    m_closing = true;
    m_controller.setStartValue(m_openShare);
    m_controller.setEndValue(0.0);
    m_controller.setDuration(qMax(1, qRound(duration * m_openShare)));
    m_controller.start();
    // The overlay stays and m_isOpen remains true until the motion ends and finishClose runs.
    return;
  }
  finishClose();
}

// Reaches the closed state from any point: the controller stopped, the share at 0 and no entry.
// With no panel open it only resets that state, as the destructor needs.
void DDropdown::finishClose() {
  m_controller.stop();
  m_closing = false;
  m_openShare = 0;
  if (m_entry) {
    OverlayLayer& layer = OverlayLayer::of(m_entry->parentWidget());
    layer.remove(m_entry);
    m_entry = nullptr;
  }
  m_isOpen = false;
  m_field->followOpen(false);
}

// The owner hears of the choice first and can set it, so the field already shows the new label
// while the panel closes. m_value is not touched here.
void DDropdown::pick(const QString& value) {
  emit changed(value);
  closePanel();
}

bool DDropdown::event(QEvent* event) {
  // As the text input does: the window's theme reaches a drop-down built off it, and a theme of
  // another density changes the field's height as well as its colours.
  if (ThemeScope::rereadsTheme(*event)) {
    m_field->updateGeometry();
    m_field->update();
  }
  return QWidget::event(event);
}

namespace {

QColor titleColor(const QWidget* widget, bool enabled) {
  const ComponentGreys& greys = Theme::of(widget).greys;
  return enabled ? greys.switchTitle : greys.switchTitleDisabled;
}

QColor subtitleColor(const QWidget* widget, bool enabled) {
  const ComponentGreys& greys = Theme::of(widget).greys;
  return enabled ? greys.switchSubtitle : greys.switchSubtitleDisabled;
}
constexpr int kPad = 4, kGap = 12, kTrackW = 46, kTrackH = 26, kThumb = 20, kTrackInset = 3;

QFont switchTitleFont(const QWidget* widget) {
  return Theme::of(widget).text.bodyMedium.font(800);
}

QFont subtitleFont(const QWidget* widget) {
  return Theme::of(widget).text.bodySmall.font(500);
}

}  // namespace

DSwitchToggle::DSwitchToggle(QString title, QString subtitle, QWidget* parent)
    : QWidget(parent),
      m_title(std::move(title)),
      m_subtitle(std::move(subtitle)),
      m_slide(this, QEasingCurve(QEasingCurve::OutCubic)) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  // m_enabled is already true, so this sets the cursor and focus policy and announces nothing.
  setFieldEnabled(true);
  setAccessibleName(m_title);
  setAccessibleDescription(m_subtitle);
  setAccessibleLook(
      this, AccessibleLook::toggle([this] { return takesInput(); }, [this] { return m_value; },
                                   [this] {
                                     if (takesInput()) emit changed(!m_value);
                                   }));
}

void DSwitchToggle::setTitle(QString title) {
  if (title == m_title) return;
  m_title = std::move(title);
  setAccessibleName(m_title);
  updateGeometry();
  update();
}

void DSwitchToggle::setValue(bool value) {
  if (value == m_value) return;
  m_value = value;
  moveTo(value);
}

void DSwitchToggle::moveTo(bool on) {
  m_slide.moveTo(on ? 1 : 0, Theme::of(this).motion.switchToggle);
}

void DSwitchToggle::setFieldEnabled(bool enabled) {
  const bool changed = enabled != m_enabled;
  m_enabled = enabled;
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  update();
  if (changed) announceEnabledChange(this);
}

void DSwitchToggle::setSubtitle(QString subtitle) {
  if (subtitle == m_subtitle) return;
  m_subtitle = std::move(subtitle);
  setAccessibleDescription(m_subtitle);
  // The new words may take another number of lines.
  updateGeometry();
  update();
}

// What the paddings, the gap and the track leave: 320 - 8 - 12 - 46 = 254 in a row 320 wide.
int DSwitchToggle::textWidth(int width) const {
  return qMax(0, width - 2 * kPad - kGap - kTrackW);
}

int DSwitchToggle::heightForWidth(int width) const {
  const int text = textWidth(width);
  // The box is 10000 high so that only the width limits the text when it wraps.
  qreal column = QFontMetricsF(switchTitleFont(this))
                     .boundingRect(QRectF(0, 0, text, 10000), Qt::TextWordWrap, m_title)
                     .height();
  if (!m_subtitle.isEmpty()) {
    const QFontMetricsF metrics(subtitleFont(this));
    // The measured height is turned into a count of lines, each then taken as 1.25 times the font
    // size: two lines at size 12 add 2 + 30 = 32.
    const int lines = qMax(
        1,
        qCeil(
            metrics.boundingRect(QRectF(0, 0, text, 10000), Qt::TextWordWrap, m_subtitle).height() /
            metrics.height()));
    column += 2 + lines * Theme::of(this).text.bodySmall.size * 1.25;
  }
  // The row is at least as high as the track with its paddings, 8 + 26 = 34.
  return 2 * kPad + qCeil(qMax<qreal>(kTrackH, column));
}

QSize DSwitchToggle::sizeHint() const {
  return QSize(320, heightForWidth(320));
}

QRectF DSwitchToggle::trackRect() const {
  return QRectF(width() - kPad - kTrackW, (height() - kTrackH) / 2.0, kTrackW, kTrackH);
}

QRectF DSwitchToggle::thumbRect() const {
  const QRectF track = trackRect();
  // The travel is 46 - 6 - 20 = 20, so in a row 320 wide the thumb's left edge goes from 273 to
  // 293.
  const qreal travel = kTrackW - 2 * kTrackInset - kThumb;
  return QRectF(track.left() + kTrackInset + travel * m_slide.value(), track.top() + kTrackInset,
                kThumb, kThumb);
}

// The disabled grey is only the off end of the blend, so at a slide of 1 the track has the primary
// colour either way.
QColor DSwitchToggle::trackColor() const {
  const Theme& theme = Theme::of(this);
  return lerpColor(takesInput() ? theme.greys.trackOff : theme.greys.trackOffDisabled,
                   theme.colors.primary, m_slide.value());
}

QColor DSwitchToggle::thumbColor() const {
  const ComponentGreys& greys = Theme::of(this).greys;
  return takesInput() ? greys.thumb : greys.thumbDisabled;
}

void DSwitchToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor primary = Theme::of(this).colors.primary;
  const bool enabled = takesInput();
  if (enabled && (m_pressed || m_hovered)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primary, m_pressed ? 0.08 : 0.05));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  // Title and subtitle are measured before either is drawn, as their joint height decides where
  // the centred column starts.
  const int text = textWidth(width());
  const QFont title = switchTitleFont(this);
  const QRectF titleBox =
      QFontMetricsF(title).boundingRect(QRectF(kPad, 0, text, 10000), Qt::TextWordWrap, m_title);
  qreal column = titleBox.height();
  const QFont subtitle = subtitleFont(this);
  QRectF subtitleBox;
  if (!m_subtitle.isEmpty()) {
    subtitleBox = QFontMetricsF(subtitle).boundingRect(QRectF(kPad, 0, text, 10000),
                                                       Qt::TextWordWrap, m_subtitle);
    column += 2 + subtitleBox.height();
  }
  qreal y = (height() - column) / 2;
  painter.setFont(title);
  painter.setPen(titleColor(this, enabled));
  painter.drawText(QRectF(kPad, y, text, titleBox.height()), Qt::TextWordWrap, m_title);
  if (!m_subtitle.isEmpty()) {
    y += titleBox.height() + 2;
    painter.setFont(subtitle);
    painter.setPen(subtitleColor(this, enabled));
    painter.drawText(QRectF(kPad, y, text, subtitleBox.height()), Qt::TextWordWrap, m_subtitle);
  }

  const QRectF track = trackRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(trackColor());
  painter.drawRoundedRect(track, kTrackH / 2.0, kTrackH / 2.0);
  const QRectF thumb = thumbRect();
  paintSoftShadow(painter, thumb, kThumb / 2.0, QColor(0, 0, 0, 31), 1, 4);
  painter.setBrush(thumbColor());
  painter.drawEllipse(thumb);
  if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 8, primary);
}

void DSwitchToggle::keyPressEvent(QKeyEvent* event) {
  // Space flips a focused switch, as a click on its row does.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    if (takesInput()) emit changed(!m_value);
    event->accept();
    return;
  }
  // A repeat of a held Space lands here, so one press flips once.
  QWidget::keyPressEvent(event);
}

void DSwitchToggle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !takesInput()) return;
  m_pressed = true;
  update();
}

void DSwitchToggle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The press is cleared whatever comes of it; a release outside the row, or after the switch was
  // disabled in between, flips nothing.
  const bool wasPressed = std::exchange(m_pressed, false);
  update();
  if (wasPressed && takesInput() && rect().contains(event->position().toPoint()))
    emit changed(!m_value);
}

void DSwitchToggle::enterEvent(QEnterEvent*) {
  m_hovered = true;
  update();
}

void DSwitchToggle::leaveEvent(QEvent*) {
  m_hovered = false;
  update();
}

}  // namespace delmora
