/*
 * Shows dialogs inside a window as overlay entries and hands their answers to awaiting coroutines.
 * Showing a card wraps it in an entry, puts that on the overlay layer and suspends until the
 * shared answer slot signals. A card closes by emitting a request, which its entry turns into
 * wiping the fields, leaving the layer, restoring focus and delivering the answer. Meanwhile an
 * application-wide event filter, installed while entries are registered, keeps focus and keys
 * within the topmost open one.
 */
#include "gallery/src/overlay/modal_host.h"

#include <qcoro/qcorosignal.h>
#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "gallery/src/overlay/modal_placement.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace delmora {

namespace {

constexpr qreal kCardRadius = 28;
constexpr qreal kScrimOpacity = 0.54;

// A widget counts as inside itself, and a null widget is inside nothing.
bool isInside(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

// Overwrites what the card's fields hold before they go: a passphrase must not linger in
// memory the dialog no longer needs.
void wipeFields(QWidget& card) {
  for (QLineEdit* line : card.findChildren<QLineEdit*>()) line->setText(QString());
  for (QPlainTextEdit* text : card.findChildren<QPlainTextEdit*>()) text->setPlainText(QString());
}

}  // namespace

ModalCard::ModalCard(QString title, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground, false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  m_title = new QLabel(std::move(title), this);
  m_title->setObjectName(QStringLiteral("modalTitle"));
  m_title->setWordWrap(true);
  m_title->setVisible(!m_title->text().isEmpty());
  column->addWidget(m_title);
  m_content = new QVBoxLayout;
  m_content->setSpacing(12);
  // The stretch gives spare height to the content, which keeps the actions at the bottom.
  column->addLayout(m_content, 1);
  m_actions = new QHBoxLayout;
  m_actions->setSpacing(8);
  m_actions->addStretch(1);
  column->addLayout(m_actions);
  applyLook();
}

// Just emits the request; the owning entry does the closing, so a card outside an entry does not
// close by this.
void ModalCard::answer(QVariant value) {
  emit closeRequested(std::move(value));
}

void ModalCard::dismiss() {
  emit closeRequested(std::nullopt);
}

bool ModalCard::event(QEvent* event) {
  // The card is built off the window; its title takes the window's theme once it is polished.
  if (ThemeScope::rereadsTheme(*event)) applyLook();
  const bool result = QWidget::event(event);
  // Content that grew or shrank once shown (a loaded list) places the card again.
  if (event->type() == QEvent::LayoutRequest)
    if (auto* entry = qobject_cast<ModalEntry*>(parentWidget()); entry && !entry->closed())
      entry->place(entry->geometry());
  return result;
}

void ModalCard::applyLook() {
  const Theme& theme = Theme::of(this);
  m_title->setFont(theme.text.headlineSmall.font());
  QPalette colors = m_title->palette();
  colors.setColor(QPalette::WindowText, theme.text.headlineSmall.colorOr(theme.colors.onSurface));
  m_title->setPalette(colors);
}

void ModalCard::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.card.color.value_or(theme.colors.surfaceContainerHigh));
  const qreal radius = m_fullScreen ? 0 : kCardRadius;
  painter.drawRoundedRect(rect(), radius, radius);
}

void ModalCard::mousePressEvent(QMouseEvent* event) {
  // A click on the card itself is the card's, never the scrim's.
  event->accept();
}

// The first answer wins: after close() has delivered one, the destructor's empty answer changes
// nothing. The queued signal gives the caller time to start waiting, even when the answer comes
// before it does.
void ModalAnswer::deliver(std::optional<QVariant> answer) {
  if (delivered) return;
  delivered = true;
  value = std::move(answer);
  QMetaObject::invokeMethod(this, &ModalAnswer::ready, Qt::QueuedConnection);
}

ModalEntry::ModalEntry(std::unique_ptr<ModalCard> card, ModalOptions options)
    : m_card(card.release()), m_options(options), m_answer(std::make_shared<ModalAnswer>()) {
  // The released pointer gets its new owner here: as a child, the card is destroyed with the
  // entry.
  m_card->setParent(this);
  m_card->m_fullScreen = options.fullScreen;
  setAttribute(Qt::WA_TranslucentBackground);
  connect(m_card, &ModalCard::closeRequested, this,
          [this](std::optional<QVariant> answer) { close(std::move(answer)); });
}

ModalEntry::~ModalEntry() {
  emit leaving(this);
  // Reached without close() when the window is destroyed under an open dialog; the waiting caller
  // then resumes with no answer.
  m_answer->deliver(std::nullopt);
}

void ModalEntry::place(const QRect& windowRect) {
  // The entry covers the whole window so that its scrim does, and the card is placed within it.
  setGeometry(windowRect);
  const ModalCard* card = m_card;
  const ModalCardNeeds needs{
      std::max(card->sizeHint().width(), card->minimumWidth()), [card](int width) {
        // A wrapping title makes the height depend on the width, so the height is asked for once
        // the placement has settled a width.
        return card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
      }};
  m_card->setGeometry(modalCardGeometry(windowRect.size(), m_options, needs));
}

void ModalEntry::close(std::optional<QVariant> answer) {
  if (m_closed) return;
  // Set before anything else, so a second request during the steps below returns at once and top()
  // skips this entry. Otherwise the event filter would pull the restored focus back into the
  // closing card.
  m_closed = true;
  wipeFields(*m_card);
  // Members are still used after this call, so it relies on remove() not destroying the entry on
  // the spot.
  OverlayLayer::of(this).remove(this);
  if (focusBefore) focusBefore->setFocus(Qt::OtherFocusReason);
  m_answer->deliver(std::move(answer));
}

void ModalEntry::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), withOpacity(Qt::black, kScrimOpacity));
}

void ModalEntry::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // With a dismissible dialog a click on the scrim closes it; otherwise the click is swallowed and
  // does not reach the widgets below.
  if (m_options.dismissible && !m_card->geometry().contains(event->position().toPoint()))
    close(std::nullopt);
}

ModalHost::ModalHost(QWidget& window) : QObject(&window), m_window(window) {}

// Each window gets one host, made on first use and owned by the window. The context must not be
// null.
ModalHost& ModalHost::of(QWidget* context) {
  QWidget* window = context->window();
  if (auto* host = window->findChild<ModalHost*>(QString(), Qt::FindDirectChildrenOnly))
    return *host;
  return *new ModalHost(*window);
}

// A QCoro task starts running when called, so the card is on screen before the caller awaits
// anything.
QCoro::Task<std::optional<QVariant>> ModalHost::show(std::unique_ptr<ModalCard> card,
                                                     ModalOptions options) {
  auto* entry = new ModalEntry(std::move(card), options);
  // The coroutine keeps its own share of the slot, because the entry may be gone by the time it
  // resumes.
  std::shared_ptr<ModalAnswer> answer = entry->answerSlot();
  // Has to be read before the card takes the focus, or closing would have nothing useful to go
  // back to.
  entry->focusBefore = QApplication::focusWidget();
  if (m_open.isEmpty()) qApp->installEventFilter(this);
  m_open.append(entry);
  // Forgotten before its members and children go, so the event filter never meets it half
  // destroyed (its children's teardown sends focus and hide events through the filter).
  connect(entry, &ModalEntry::leaving, this, &ModalHost::forget);
  OverlayLayer::of(&m_window).insert(entry);
  // Focus goes to the card's chosen widget, else to the first one Tab can reach, else to the card
  // itself, so that key presses still pass through the dialog.
  if (QWidget* first = entry->card().initialFocus())
    first->setFocus(Qt::PopupFocusReason);
  else if (!moveFocus(entry, true))
    entry->card().setFocus(Qt::PopupFocusReason);

  // The wake-up is queued even for an answer given at once, so this always suspends and the
  // caller resumes after the card is gone.
  co_await qCoro(answer.get(), &ModalAnswer::ready);
  co_return answer->value;
}

void ModalHost::forget(ModalEntry* entry) {
  // Also drops pointers whose entries are already gone, so the filter comes off as soon as no
  // entry is left.
  m_open.removeIf([entry](const QPointer<ModalEntry>& e) { return !e || e == entry; });
  if (m_open.isEmpty()) qApp->removeEventFilter(this);
}

// The newest entry is last, hence the backward walk. Closed entries stay listed until they are
// destroyed and have to be skipped.
ModalEntry* ModalHost::top() const {
  for (auto it = m_open.crbegin(); it != m_open.crend(); ++it)
    if (*it && !(*it)->closed()) return *it;
  return nullptr;
}

ModalCard* ModalHost::current() const {
  ModalEntry* entry = top();
  return entry ? &entry->card() : nullptr;
}

int ModalHost::openCount() const {
  return int(std::count_if(m_open.cbegin(), m_open.cend(),
                           [](const QPointer<ModalEntry>& e) { return e && !e->closed(); }));
}

bool ModalHost::mayHoldFocus(const QWidget* widget, const ModalEntry* entry) const {
  if (isInside(widget, entry)) return true;
  if (widget->window() != &m_window) return true;  // other windows are not ours to police
  // Overlays opened from the dialog (a dropdown's list, a toast) sit above it and may take it.
  const QList<OverlayEntry*> entries = OverlayLayer::of(&m_window).entries();
  // If the entry is not on the layer the index is -1, the loop starts at 0 and any overlay may
  // hold the focus.
  const qsizetype own = entries.indexOf(const_cast<ModalEntry*>(entry));
  for (qsizetype i = own + 1; i < entries.size(); ++i)
    if (isInside(widget, entries[i])) return true;
  return false;
}

bool ModalHost::moveFocus(ModalEntry* entry, bool forward) {
  QList<QWidget*> chain;
  ModalCard& card = entry->card();
  // Qt's focus chain is a ring through the window, so the walk ends when it is back at the card.
  // Visibility is tested relative to the card, which also works before the window itself is shown.
  for (QWidget* w = card.nextInFocusChain(); w && w != &card; w = w->nextInFocusChain())
    if (isInside(w, &card) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&card) &&
        w->isEnabled())
      chain.append(w);
  if (chain.isEmpty()) return false;
  const qsizetype at = chain.indexOf(QApplication::focusWidget());
  // With three fields, forward from 2 gives 3 % 3 = 0 and backward from 0 gives 2 % 3 = 2. When
  // the focus is outside the chain, forward starts at the first and backward at the last.
  const qsizetype next = at < 0 ? (forward ? 0 : chain.size() - 1)
                                : (at + (forward ? 1 : chain.size() - 1)) % chain.size();
  chain[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// Sees the events of the application's other widgets too, so it leaves early when no dialog is
// open or the receiver is not a widget.
bool ModalHost::eventFilter(QObject* watched, QEvent* event) {
  ModalEntry* entry = top();
  if (!entry || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn:
      // Moving the focus sends another FocusIn through this filter, but to a widget inside the
      // entry, which is let pass, so it does not loop.
      if (!mayHoldFocus(widget, entry)) {
        if (!moveFocus(entry, true)) entry->card().setFocus(Qt::OtherFocusReason);
      }
      break;
    case QEvent::KeyPress: {
      // Keys for other windows, or for overlays opened above the dialog, are left alone.
      if (!isInside(widget, entry)) break;
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) {
        // Escape is consumed even when the dialog cannot be dismissed, so nothing behind it
        // reacts.
        if (entry->options().dismissible) entry->close(std::nullopt);
        return true;
      }
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift held; both go backward.
        moveFocus(entry, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
      }
      // A multi-line editor needs Return for a new line and a focused button handles it itself.
      // Elsewhere it presses the default button and is consumed, even if that button is missing or
      // disabled.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          !qobject_cast<QPlainTextEdit*>(widget) && !qobject_cast<QAbstractButton*>(widget)) {
        QAbstractButton* button = entry->card().defaultButton();
        if (button && button->isEnabled()) button->click();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace delmora
