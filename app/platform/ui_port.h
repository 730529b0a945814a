#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/helpers/state_part.h"
#include "app/services/app_update_info.h"

// How core flows talk to the operator without knowing any widget: toasts, the bottom message
// bar and the few dialogs that answer a value (none: dismissed).

enum class ToastKind { Error, Warning, Success, Info };

// The requests below are handed to coroutines. None is an aggregate: g++ 12 destroys a braced
// aggregate temporary twice when it is handed to a coroutine inside a wait, so each is built
// through a constructor and, usually, named before the wait.

// A question answered yes or no: the confirming button says what will be done, the other one
// "Cancelar" unless a confirmation asks otherwise.
struct ConfirmRequest {
  explicit ConfirmRequest(QString title, QString message = {},
                          QString confirmLabel = QStringLiteral("Confirmar"),
                          QString cancelLabel = QStringLiteral("Cancelar"))
      : title(std::move(title)),
        message(std::move(message)),
        cancelLabel(std::move(cancelLabel)),
        confirmLabel(std::move(confirmLabel)) {}
  QString title;
  QString message;
  QString cancelLabel;
  QString confirmLabel;
};

struct TextPromptRequest {
  explicit TextPromptRequest(QString title) : title(std::move(title)) {}
  QString title;
  QString label;
  QString hint;
  QString cancelLabel;
  QString confirmLabel;
  bool masked = false;
  int minLines = 1;
  int maxLines = 1;
};

struct DatePickRequest {
  explicit DatePickRequest(QString title, QDate initial, QDate first, QDate last)
      : title(std::move(title)), initial(initial), first(first), last(last) {}
  QString title;
  QDate initial;
  QDate first;
  QDate last;
};

struct DateRange {
  DateRange() = default;
  DateRange(QDate start, QDate end) : start(start), end(end) {}
  QDate start;
  QDate end;
};

struct DateRangeRequest {
  explicit DateRangeRequest(QString title, DateRange initial, QDate first, QDate last)
      : title(std::move(title)), initial(initial), first(first), last(last) {}
  QString title;
  DateRange initial;
  QDate first;
  QDate last;
};

enum class ChoiceStyle { Outlined, Text, Filled };
enum class ChoiceIcon { None, Table, Pdf };

// One button of a choice dialog: what it answers and how it reads. A bare text is an outlined
// button answering that text.
struct Choice {
  Choice(QString label) : value(label), label(std::move(label)) {}
  Choice(QString value, QString label, ChoiceStyle style, ChoiceIcon icon)
      : value(std::move(value)), label(std::move(label)), style(style), icon(icon) {}
  QString value;
  QString label;
  ChoiceStyle style = ChoiceStyle::Outlined;
  ChoiceIcon icon = ChoiceIcon::None;
};

struct ChoiceRequest {
  explicit ChoiceRequest(QString title, QList<Choice> choices)
      : title(std::move(title)), choices(std::move(choices)) {}
  QString title;
  QString message;  // above the buttons; none when empty
  QList<Choice> choices;
};

// The offer of a newer version: "Atualizar agora" runs `accept` once the dialog has closed.
// While `busy` says so (an update is being installed) both actions are disabled; `progress`
// announces when that may have changed.
struct UpdateOffer {
  UpdateOffer(AppUpdateInfo info, std::function<QCoro::Task<>()> accept, std::function<bool()> busy,
              QPointer<const StatePart> progress)
      : info(std::move(info)),
        accept(std::move(accept)),
        busy(std::move(busy)),
        progress(std::move(progress)) {}
  AppUpdateInfo info;
  std::function<QCoro::Task<>()> accept;
  std::function<bool()> busy;
  QPointer<const StatePart> progress;
};

class UiPort {
 public:
  virtual ~UiPort() = default;
  virtual void toast(ToastKind kind, QString message, QString title = {}) = 0;
  virtual void inlineMessage(QString message) = 0;
  virtual QCoro::Task<std::optional<bool>> confirm(ConfirmRequest request) = 0;
  virtual QCoro::Task<std::optional<QString>> askText(TextPromptRequest request) = 0;
  virtual QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request) = 0;
  virtual QCoro::Task<std::optional<DateRange>> pickDateRange(DateRangeRequest request) = 0;
  virtual QCoro::Task<std::optional<QString>> choose(ChoiceRequest request) = 0;
  virtual QCoro::Task<> showUpdateOffer(UpdateOffer offer) = 0;
};

// The bottom message bar with `text` trimmed; a blank text shows nothing.
inline void showTrimmedInlineMessage(UiPort& ui, const QString& text) {
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) ui.inlineMessage(trimmed);
}
