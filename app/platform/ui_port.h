#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// How core flows talk to the operator without knowing any widget: toasts, the bottom message
// bar and the few dialogs that answer a value (none: dismissed).

enum class ToastKind { Error, Warning, Success, Info };

struct ConfirmRequest {
  QString title;
  QString message;
  QString cancelLabel;
  QString confirmLabel;
};

struct TextPromptRequest {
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
  QString title;
  QDate initial;
  QDate first;
  QDate last;
};

struct DateRange {
  QDate start;
  QDate end;
};

struct DateRangeRequest {
  QString title;
  DateRange initial;
  QDate first;
  QDate last;
};

struct ChoiceRequest {
  QString title;
  QStringList choices;
};

struct AppUpdateInfo {
  QString version;
  QString uri;
  QString sha256;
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
  virtual QCoro::Task<> showUpdateOffer(AppUpdateInfo info,
                                        std::function<QCoro::Task<>()> onAccept) = 0;
};
