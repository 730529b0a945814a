/*
 * Builds the app's modal dialogs as coroutines. Each fills a ModalCard with widgets, gives its
 * buttons actions that answer or dismiss, then moves the card into ModalHost and waits. The
 * pickers and prompts turn the QVariant that comes back into their own type, with nullopt when no
 * answer was given. Requests are taken by value so they stay alive in the coroutine across the
 * wait, and the lambdas hold raw pointers to objects that belong to the card.
 */
#include "app/widgets/dialogs/dialog_kit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/app_style.h"
#include "app/widgets/dialogs/calendar_days_accessible.h"
#include "app/widgets/dialogs/date_range_selection.h"
#include "app/widgets/dialogs/dialog_widgets.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/overlay/modal_host.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;
using delmora::ModalCard;
using delmora::ModalHost;

namespace {

// What a multi-line field adds around its lines: frame and document margins.
constexpr int kTextFrame = 16;
// Text prompts open wide enough for a sentence on one line.
constexpr int kPromptWidth = 440;

// A null date starts from today, and a null bound sets no limit. With bounds of 10 and 20 March,
// 25 March becomes 20 March and 3 March becomes 10 March. The upper bound is applied last, so it
// wins if the two cross.
QDate clampDate(const QDate& date, const QDate& first, const QDate& last) {
  QDate result = date.isValid() ? date : QDate::currentDate();
  if (first.isValid() && result < first) result = first;
  if (last.isValid() && result > last) result = last;
  return result;
}

// A calendar named for a reader as its dialog is titled, its days read as whole dates.
QCalendarWidget* boundedCalendar(const QString& name, const QDate& first, const QDate& last) {
  // Created without a parent; the caller adds it to the card's layout, which takes it over.
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName(u"dialogCalendar"_s);
  calendar->setAccessibleName(name);
  readDaysAsDates(*calendar);
  calendar->setGridVisible(false);
  // May follow readDaysAsDates, since the accessible grid asks for the header format at each
  // question.
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // The month bar and the chosen day are drawn on the brand colour: white reads on it in both
  // themes (the dark palette's on-brand colour is near black).
  QPalette colors;
  colors.setColor(QPalette::HighlightedText, Qt::white);
  calendar->setPalette(colors);  // only this role is set; the rest follows the window
  // Weekends in the text colour of the theme, not the toolkit's fixed red.
  for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
    calendar->setWeekdayTextFormat(day, QTextCharFormat());
  if (first.isValid()) calendar->setMinimumDate(first);
  if (last.isValid()) calendar->setMaximumDate(last);
  return calendar;
}

// The usual pair at the end of a dialog: a text button that dismisses it and a filled one that
// answers, pressed by Enter too.
DButton* addCancelAndConfirm(ModalCard& card, const QString& cancelLabel,
                             const QString& confirmLabel,
                             std::function<void(ModalCard&)> onConfirm) {
  addDialogAction(card, cancelLabel, DButtonVariant::Text, [](ModalCard& c) {
    // Dismissing gives no value, which the waiting dialog passes on as nullopt.
    c.dismiss();
  })->setObjectName(u"dialogCancel"_s);
  DButton* confirm =
      addDialogAction(card, confirmLabel, DButtonVariant::Filled, std::move(onConfirm));
  confirm->setObjectName(u"dialogConfirm"_s);
  card.setDefaultButton(confirm);
  return confirm;
}

}  // namespace

QCoro::Task<std::optional<bool>> confirmDialog(QWidget* context, ConfirmRequest request) {
  auto card = std::make_unique<ModalCard>(request.title);
  card->content()->addWidget(dialogMessage(request.message));
  // Cancel answers false instead of dismissing, so the caller can tell a refusal from a card
  // closed without an answer (nullopt).
  auto* cancel = addDialogAction(*card, request.cancelLabel, DButtonVariant::Text,
                                 [](ModalCard& c) { c.answer(false); });
  auto* confirm = addDialogAction(*card, request.confirmLabel, DButtonVariant::Filled,
                                  [](ModalCard& c) { c.answer(true); });
  cancel->setObjectName(u"dialogCancel"_s);
  confirm->setObjectName(u"dialogConfirm"_s);
  card->setDefaultButton(confirm);
  card->setInitialFocus(confirm);
  // After the move `card` is empty; anything needed later must come from the answer or from
  // pointers taken before.
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  if (!answer) co_return std::nullopt;
  co_return answer->toBool();
}

QCoro::Task<std::optional<QString>> textPromptDialog(QWidget* context, TextPromptRequest request) {
  auto card = std::make_unique<ModalCard>(request.title);
  card->setMinimumWidth(kPromptWidth);
  card->content()->addWidget(dialogFieldLabel(request.label));
  // Lets the confirm action read either kind of field without knowing which was built.
  std::function<QString()> read;
  QWidget* field = nullptr;
  // Masking wins over the line count: a masked request for several lines still gets a QLineEdit,
  // since only that has a password mode.
  if (request.maxLines > 1 && !request.masked) {
    auto* text = new QPlainTextEdit;
    text->setPlaceholderText(request.hint);
    // Otherwise Tab would type a tab character and keep the keyboard inside the field.
    text->setTabChangesFocus(true);
    styleDialogField(*text, context);
    // At least one line, and the maximum below never falls under the minimum: 4 lines at least and
    // 2 at most gives a fixed 4. With a line spacing of 20, three lines come to 3 × 20 + 16 = 76
    // pixels.
    const int lines = std::max(request.minLines, 1);
    const int lineHeight = text->fontMetrics().lineSpacing();
    text->setMinimumHeight(lines * lineHeight + kTextFrame);
    text->setMaximumHeight(std::max(request.maxLines, lines) * lineHeight + kTextFrame);
    read = [text] { return text->toPlainText(); };
    field = text;
  } else {
    auto* line = new QLineEdit;
    line->setPlaceholderText(request.hint);
    styleDialogField(*line, context);
    if (request.masked) {
      line->setEchoMode(QLineEdit::Password);
      auto* bullets = new AppStyle;  // masked text shows "•"
      // A widget doesn't take ownership of a style set on it; as a child of the field, the style
      // is deleted with it.
      bullets->setParent(line);
      line->setStyle(bullets);
    }
    read = [line] { return line->text(); };
    field = line;
  }
  field->setObjectName(u"dialogTextField"_s);
  // A reader calls the field by the label above it; the hint says what to type.
  if (!request.label.isEmpty()) {
    field->setAccessibleName(request.label);
    field->setAccessibleDescription(request.hint);
  }
  card->content()->addWidget(field);
  addCancelAndConfirm(*card, request.cancelLabel, request.confirmLabel,
                      [read](ModalCard& c) { c.answer(read()); });
  card->setInitialFocus(field);
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  // Tests for an answer, not for text: confirming an empty field returns an empty string,
  // dismissing returns nullopt.
  if (!answer) co_return std::nullopt;
  co_return answer->toString();
}

QCoro::Task<std::optional<QDate>> datePicker(QWidget* context, DatePickRequest request) {
  // The toolkit's own words: the app runs in the English locale.
  const QString title = request.title.isEmpty() ? u"Select date"_s : request.title;
  auto card = std::make_unique<ModalCard>(title);
  QCalendarWidget* calendar = boundedCalendar(title, request.first, request.last);
  // Without an initial date the calendar opens on today, moved into the bounds if today lies
  // outside them.
  calendar->setSelectedDate(clampDate(request.initial, request.first, request.last));
  card->content()->addWidget(calendar);
  DButton* confirm = addCancelAndConfirm(*card, u"Cancel"_s, u"OK"_s, [calendar](ModalCard& c) {
    c.answer(calendar->selectedDate());
  });
  // Enter or a double click on a day goes through the confirm button, so there is a single path
  // that answers.
  QObject::connect(calendar, &QCalendarWidget::activated, confirm, &QAbstractButton::click);
  card->setInitialFocus(calendar);
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  if (!answer) co_return std::nullopt;
  co_return answer->toDate();
}

QCoro::Task<std::optional<DateRange>> dateRangePicker(QWidget* context, DateRangeRequest request) {
  const QString title = request.title.isEmpty() ? u"Select range"_s : request.title;
  auto card = std::make_unique<ModalCard>(title);
  auto* summary = dialogMessage(QString());
  summary->setObjectName(u"dateRangeSummary"_s);
  card->content()->addWidget(summary);
  QCalendarWidget* calendar = boundedCalendar(title, request.first, request.last);
  card->content()->addWidget(calendar);
  // Owned by the card, because the Save action and the connection below use it as long as the card
  // is open.
  auto* range = new DateRangeSelection(calendar, summary, card.get());
  // clampDate turns a missing end into today, so the range is complete from the start: with
  // neither end given it is today alone, or the nearest bound. The first click then begins a new
  // range.
  range->setRange(clampDate(request.initial.start, request.first, request.last),
                  clampDate(request.initial.end, request.first, request.last));
  DButton* save = addCancelAndConfirm(*card, u"Cancel"_s, u"Save"_s, [range](ModalCard& c) {
    // The same condition that enables the button, so a card never answers with half a range.
    if (range->complete()) c.answer(QVariantList{range->start(), range->end()});
  });
  // Set by hand once, as setRange emitted changed before the connection below existed. From then
  // on Save goes off after the first click of a new range and comes back with the second.
  save->setEnabled(range->complete());
  QObject::connect(range, &DateRangeSelection::changed, save,
                   [range, save] { save->setEnabled(range->complete()); });
  card->setInitialFocus(calendar);
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  if (!answer) co_return std::nullopt;
  // The order matches the list built in the Save action: start, then end.
  const QVariantList days = answer->toList();
  co_return DateRange{days.value(0).toDate(), days.value(1).toDate()};
}

namespace {

// Without a default case the compiler can point out a new style left unhandled; the return after
// the switch covers Outlined and any value outside the enum.
DButtonVariant choiceVariant(ChoiceStyle style) {
  switch (style) {
    case ChoiceStyle::Text:
      return DButtonVariant::Text;
    case ChoiceStyle::Filled:
      return DButtonVariant::Filled;
    case ChoiceStyle::Outlined:
      break;
  }
  return DButtonVariant::Outlined;
}

QStringView choiceIcon(ChoiceIcon icon) {
  switch (icon) {
    case ChoiceIcon::Table:
      return delmora::icon::tableChartOutlined;
    case ChoiceIcon::Pdf:
      return delmora::icon::pictureAsPdfOutlined;
    case ChoiceIcon::None:
      break;
  }
  // An empty view means no icon, which choiceDialog tests before setting one.
  return {};
}

}  // namespace

QCoro::Task<std::optional<QString>> choiceDialog(QWidget* context, ChoiceRequest request) {
  auto card = std::make_unique<ModalCard>(request.title);
  if (!request.message.isEmpty()) {
    auto* message = dialogMessage(request.message);
    message->setObjectName(u"dialogChoiceMessage"_s);
    card->content()->addWidget(message);
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  for (const Choice& choice : request.choices) {
    auto* button = new DButton(choice.label, choiceVariant(choice.style));
    button->setObjectName(u"dialogChoice"_s);
    if (const QStringView icon = choiceIcon(choice.icon); !icon.isEmpty())
      button->setIconName(icon);
    pressOnEnter(*button);
    // The actions run after the card has moved into the host, so they keep the plain pointer and
    // not the unique_ptr. Each button also carries its own copy of its value, which becomes the
    // dialog's answer.
    ModalCard* owner = card.get();
    button->setAction([owner, value = choice.value] { owner->answer(value); });
    // The focus starts on the filled choice, the one the dialog leads to.
    if (choice.style == ChoiceStyle::Filled) card->setInitialFocus(button);
    // Equal stretch shares the row's width among the choices.
    row->addWidget(button, 1);
  }
  card->content()->addLayout(row);
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  if (!answer) co_return std::nullopt;
  co_return answer->toString();
}

QCoro::Task<> updateOfferDialog(QWidget* context, UpdateOffer offer) {
  auto card = std::make_unique<ModalCard>(u"Atualizacao disponivel"_s);
  card->content()->addWidget(dialogMessage(
      u"Versao "_s + offer.info.version +
      u" do Tolvara disponivel. O app baixa, valida o SHA256 e reinicia ao concluir."_s));
  DButton* later =
      addDialogAction(*card, u"Depois"_s, DButtonVariant::Text, [](ModalCard& c) { c.dismiss(); });
  later->setObjectName(u"dialogCancel"_s);
  auto* accept = addDialogAction(*card, u"Atualizar agora"_s, DButtonVariant::Filled,
                                 [](ModalCard& c) { c.answer(true); });
  accept->setObjectName(u"dialogConfirm"_s);
  accept->setIconName(delmora::icon::systemUpdate);
  // A design-system button without an action is a disabled one.
  const auto followBusy = [owner = card.get(), later, accept, busy = offer.busy] {
    if (busy && busy()) {
      later->clearAction();
      accept->clearAction();
      return;
    }
    later->setAction([owner] { owner->dismiss(); });
    accept->setAction([owner] { owner->answer(true); });
  };
  // Run once now for work already under way, then on each change. The accept button is the
  // connection's context, so the connection ends before the captured pointers could be used after
  // its deletion.
  followBusy();
  if (offer.progress) QObject::connect(offer.progress, &StatePart::changed, accept, followBusy);
  card->setDefaultButton(accept);
  // As in a confirmation, the focus starts on the answering button, so Enter accepts.
  card->setInitialFocus(accept);
  const std::optional<QVariant> answer = co_await ModalHost::of(context).show(std::move(card));
  // The update starts only after a true answer, once the wait on the card is over; "Depois"
  // dismisses and ends here. `offer` lives in this coroutine, so its callback stays alive while it
  // is awaited.
  if (answer && answer->toBool() && offer.accept) co_await offer.accept();
}
