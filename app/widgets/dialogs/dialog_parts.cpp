/*
 * Supplies the pieces dialogs are assembled from and keeps the first and last day picked on a
 * calendar. The field styling and the Enter handling each hang an event filter on a widget and
 * make it that widget's child, so callers keep no pointer and free nothing. The range part follows
 * one path: a click goes through `pick` to `setRange`, which orders and stores the days and ends
 * in `mark`, where the highlight and the summary are redrawn before `changed` is emitted.
 */
#include "app/widgets/dialogs/dialog_parts.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>

#include "app/helpers/date_text.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// Re-colours a standard field whenever the theme in force changes.
class FieldLook final : public QObject {
 public:
  // The first look is read at `context`, since the field may not be on its window yet; later ones
  // are read at the field itself.
  FieldLook(QWidget& field, const QWidget* context) : QObject(&field), m_field(field) {
    field.installEventFilter(this);
    apply(context);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (delmora::ThemeScope::rereadsTheme(*event)) apply(&m_field);
    // The event is only observed here; the field must still handle it.
    return false;
  }

 private:
  void apply(const QWidget* at) {
    const AppDelmoraColors p = paletteAt(at);
    const Theme& theme = Theme::of(at);
    QPalette colors = m_field.palette();
    colors.setColor(QPalette::Base, p.surfaceRaised);
    colors.setColor(QPalette::Text, p.textPrimary);
    colors.setColor(QPalette::PlaceholderText, p.textMuted);
    colors.setColor(QPalette::Highlight, p.brand);
    m_field.setPalette(colors);
    QFont font = theme.text.bodyMedium.font(500);
    // Setting a font sends the field a change event and a new layout, so an equal one is skipped.
    if (m_field.font() != font) m_field.setFont(font);
    // A one-line field is as tall as every other one-line field of the app.
    if (qobject_cast<QLineEdit*>(&m_field)) m_field.setFixedHeight(theme.fieldHeight());
  }

  QWidget& m_field;
};

class EnterPresses final : public QObject {
 public:
  explicit EnterPresses(QAbstractButton& button) : QObject(&button), m_button(button) {
    button.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Holding Enter clicks once, because repeats are dropped. The key is still consumed then, and
    // while the button is disabled, so it does not travel on to the widgets around it.
    if (!key->isAutoRepeat() && m_button.isEnabled()) m_button.click();
    return true;
  }

 private:
  QAbstractButton& m_button;
};

}  // namespace

ThemedLabel* dialogMessage(QString text) {
  auto* label = new ThemedLabel(std::move(text), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodyMedium.font(), theme.colors.onSurfaceVariant};
  });
  label->setObjectName(u"dialogMessage"_s);
  label->setWordWrap(true);
  return label;
}

QWidget* dialogFieldLabel(QString text) {
  return new ThemeFieldLabel(std::move(text), true);
}

void styleDialogField(QWidget& field, const QWidget* context) {
  new FieldLook(field, context);
}

void pressOnEnter(QAbstractButton& button) {
  new EnterPresses(button);
}

delmora::DButton* addDialogAction(delmora::ModalCard& card, QString label,
                                  delmora::DButtonVariant variant,
                                  std::function<void(delmora::ModalCard&)> onPress) {
  auto* button = new delmora::DButton(std::move(label), variant);
  pressOnEnter(*button);
  delmora::ModalCard* owner = &card;
  // The button keeps the card's address, so the card must outlive it. `onPress` must hold a
  // function: calling an empty std::function throws.
  button->setAction([owner, onPress = std::move(onPress)] { onPress(*owner); });
  card.actions()->addWidget(button);
  return button;
}

DateRangeSelection::DateRangeSelection(QCalendarWidget* calendar, QLabel* summary, QObject* parent)
    : QObject(parent), m_calendar(calendar), m_summary(summary) {
  connect(calendar, &QCalendarWidget::clicked, this, &DateRangeSelection::pick);
}

void DateRangeSelection::setRange(QDate start, QDate end) {
  // The second click may fall before the first: the 20th and then the 5th are stored as the 5th to
  // the 20th. A null `end` means the range is still open.
  if (start.isValid() && end.isValid() && end < start) std::swap(start, end);
  m_start = start;
  m_end = end;
  // This emits the calendar's selectionChanged, not clicked, so it does not lead back into `pick`.
  if (start.isValid()) m_calendar->setSelectedDate(start);
  mark();
}

void DateRangeSelection::pick(QDate day) {
  if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate()) return;
  // Clicks on the 10th, 15th and 20th give 10 and open, then 10 to 15, then 20 and open. Clicking
  // the same day twice gives a range of one day.
  if (!m_start.isValid() || complete())
    setRange(day, QDate());
  else
    setRange(m_start, day);
}

void DateRangeSelection::mark() {
  // The old days are cleared before the new ones are painted, or an overlap would lose its
  // highlight. The check matters: a null date equals itself and stays null after addDays, so the
  // loop would never end.
  if (m_marked1.isValid())
    for (QDate d = m_marked1; d <= m_marked2; d = d.addDays(1))
      m_calendar->setDateTextFormat(d, QTextCharFormat());
  m_marked1 = m_start;
  // An open range highlights its first day alone, and the second bound is valid whenever the first
  // is.
  m_marked2 = m_end.isValid() ? m_end : m_start;
  if (m_marked1.isValid()) {
    QTextCharFormat inRange;
    const QColor brand = paletteAt(m_calendar).brand;
    inRange.setBackground(delmora::withOpacity(brand, 0.22));
    for (QDate d = m_marked1; d <= m_marked2; d = d.addDays(1))
      m_calendar->setDateTextFormat(d, inRange);
  }
  // The days as the app writes every date, whatever the locale: a Brazilian operator reads
  // 12/1/26 as the 12th of January.
  const auto text = [](const QDate& d) { return d.isValid() ? dateLabel(d) : u"–"_s; };
  // The toolkit's own words, in the English locale the app runs in.
  m_summary->setText(u"Start date "_s + text(m_start) + u"  ·  End date "_s + text(m_end));
  // Emitted last, so listeners find the days, highlight and summary in agreement; setting an
  // unchanged range emits it too.
  emit changed();
}
