#pragma once

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "gallery/src/overlay/modal_options.h"
#include "gallery/src/overlay/overlay_layer.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace delmora {

// The card of an in-window dialog: an optional title, the dialog's own content and a row of
// actions at the bottom right. The dialog closes itself by answering or dismissing.
class ModalCard : public QWidget {
  Q_OBJECT
 public:
  explicit ModalCard(QString title = {}, QWidget* parent = nullptr);

  QVBoxLayout* content() const { return m_content; }
  QHBoxLayout* actions() const { return m_actions; }
  QLabel* titleLabel() const { return m_title; }
  // Enter on a one-line field of the card presses this button.
  void setDefaultButton(QAbstractButton* button) { m_default = button; }
  QAbstractButton* defaultButton() const { return m_default; }
  // Given the focus when the card opens; the first field in the focus chain when none.
  void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }
  QWidget* initialFocus() const { return m_initialFocus; }
  bool fullScreen() const { return m_fullScreen; }

  // Closes the dialog with `value` as its answer; later answers are ignored.
  void answer(QVariant value);
  // Closes the dialog without an answer.
  void dismiss();

 signals:
  void closeRequested(std::optional<QVariant> answer);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class ModalEntry;
  void applyLook();

  QLabel* m_title;
  QVBoxLayout* m_content;
  QHBoxLayout* m_actions;
  QPointer<QAbstractButton> m_default;
  QPointer<QWidget> m_initialFocus;
  bool m_fullScreen = false;
};

class ModalEntry;

// Where a dialog's answer waits for its caller; shared, so it outlives the closed card.
class ModalAnswer final : public QObject {
  Q_OBJECT
 public:
  std::optional<QVariant> value;
  bool delivered = false;
  // Keeps the first answer and wakes the caller on the event loop's next turn.
  void deliver(std::optional<QVariant> answer);

 signals:
  void ready();
};

// The in-window modals of one window. A dialog shows over a scrim above everything else, keeps
// the keyboard focus among its own fields and answers through the awaited task; nothing blocks
// and no event loop of its own runs meanwhile.
class ModalHost final : public QObject {
  Q_OBJECT
 public:
  static ModalHost& of(QWidget* context);

  // Shows `card` and resumes with its answer, or none when it was dismissed or its window went
  // away. The answer arrives on the event loop's next turn, after the card has closed.
  QCoro::Task<std::optional<QVariant>> show(std::unique_ptr<ModalCard> card,
                                            ModalOptions options = ModalOptions());

  // The card on top, or none.
  ModalCard* current() const;
  int openCount() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ModalHost(QWidget& window);
  ModalEntry* top() const;
  bool mayHoldFocus(const QWidget* widget, const ModalEntry* entry) const;
  bool moveFocus(ModalEntry* entry, bool forward);
  void forget(ModalEntry* entry);

  QWidget& m_window;
  QList<QPointer<ModalEntry>> m_open;
};

// The scrim and the centred card, as one overlay entry.
class ModalEntry final : public OverlayEntry {
  Q_OBJECT
 public:
  ModalEntry(std::unique_ptr<ModalCard> card, ModalOptions options);
  ~ModalEntry() override;

  ModalCard& card() const { return *m_card; }
  const ModalOptions& options() const { return m_options; }
  void place(const QRect& windowRect) override;
  // Takes the dialog off the window, wiping its text fields, and delivers `answer` once.
  void close(std::optional<QVariant> answer);
  bool closed() const { return m_closed; }

  std::shared_ptr<ModalAnswer> answerSlot() const { return m_answer; }
  QPointer<QWidget> focusBefore;

 signals:
  // Sent first thing in the destructor: the entry must not be reached while it is torn down.
  void leaving(ModalEntry* entry);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  ModalCard* m_card;
  ModalOptions m_options;
  std::shared_ptr<ModalAnswer> m_answer;
  bool m_closed = false;
};

}  // namespace delmora
