#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "app/platform/ui_port.h"

class QWidget;

// The app's in-window dialogs. Each shows on the window of `context` and resumes with the answer,
// or none when the operator dismissed it (Escape, a click beside it, its window closing).

// True for the confirming button, false for the cancelling one.
QCoro::Task<std::optional<bool>> confirmDialog(QWidget* context, ConfirmRequest request);
// The text as typed; a masked prompt hides it and never shows it, a multi-line one shows
// between `minLines` and `maxLines` lines.
QCoro::Task<std::optional<QString>> textPromptDialog(QWidget* context, TextPromptRequest request);
// A day between `first` and `last`, starting at `initial` (moved into those bounds).
QCoro::Task<std::optional<QDate>> datePicker(QWidget* context, DatePickRequest request);
// A first and a last day between the bounds, the first never after the last.
QCoro::Task<std::optional<DateRange>> dateRangePicker(QWidget* context, DateRangeRequest request);
// One of the choices' texts.
QCoro::Task<std::optional<QString>> choiceDialog(QWidget* context, ChoiceRequest request);
// The offer of a newer version: "Atualizar agora" runs the offer's action after the dialog
// closed; both actions are disabled while the offer says it is busy.
QCoro::Task<> updateOfferDialog(QWidget* context, UpdateOffer offer);
