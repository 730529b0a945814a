/*
 * Builds a themed text field by putting a borderless, transparent Qt editor inside a frame that
 * paints the fill, border and counter pill itself. The field holds the state (options, enabled,
 * obscured, length) and the frame reads it back when it measures, places and paints. Text changes
 * run through the length limit and then the length sync, which starts the pill's animation. Theme,
 * colour and enabled changes go through one restyling method that can be repeated at any time once
 * the editor and frame exist.
 */
#include "gallery/src/inputs/delmora_inputs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QVBoxLayout>

#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/share_animation.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace delmora {

namespace {

const QColor kCounterLimit(0xE5, 0x39, 0x35);
const QColor kCounterLimitPill(0xF4, 0x43, 0x36);
constexpr int kEndWidth = 40;

QFont inputFont(const QWidget* widget) {
  return Theme::of(widget).text.bodyMedium.fontAt(14, 500);
}

// The weight changes the text width, so the pill has to be measured and painted with the same
// limit state.
QFont counterFont(const QWidget* widget, bool atLimit) {
  return Theme::of(widget).text.labelSmall.fontAt(10, atLimit ? 700 : 600);
}

// Hidden text shows as "•" whatever the platform style would draw.
class BulletPasswordStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The eye at the right end of an obscured field.
class EyeButton final : public QAbstractButton {
 public:
  // Without a focus policy a click leaves the keyboard in the editor, and Tab passes the eye by.
  explicit EyeButton(DTextInput& input, QWidget* parent) : QAbstractButton(parent), m_input(input) {
    setObjectName(u"eyeButton"_s);
    setFocusPolicy(Qt::NoFocus);
    followObscured();
  }

  // Names what a click will do, so it has to be called again after each flip of the obscured
  // state.
  void followObscured() {
    setAccessibleName(m_input.obscured() ? u"Mostrar texto"_s : u"Ocultar texto"_s);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Icons::paint(painter, m_input.obscured() ? icon::visibilityOff : icon::visibility,
                 QRectF(rect()), 18,
                 m_input.takesInput() ? greys().fieldTextDisabled : greys().faint);
  }

 private:
  const ComponentGreys& greys() const { return Theme::of(this).greys; }
  DTextInput& m_input;
};

}  // namespace

DFieldLabel::DFieldLabel(QString text, QWidget* parent) : QWidget(parent) {
  setText(std::move(text));
}

void DFieldLabel::setText(QString text) {
  m_text = std::move(text);
  // QVBoxLayout skips hidden widgets, so an empty label leaves no gap above the frame.
  setVisible(!m_text.isEmpty());
  updateGeometry();
  update();
}

QSize DFieldLabel::sizeHint() const {
  if (m_text.isEmpty()) return QSize(0, 0);
  const QFontMetrics metrics(Theme::of(this).text.labelMedium.font());
  // The extra 6 pixels are the gap below the text; painting takes the same 6 off the bottom, so
  // both must change together.
  return QSize(metrics.horizontalAdvance(m_text), metrics.height() + 6);
}

void DFieldLabel::paintEvent(QPaintEvent*) {
  if (m_text.isEmpty()) return;
  QPainter painter(this);
  const TextStyle& style = Theme::of(this).text.labelMedium;
  painter.setFont(style.font());
  painter.setPen(style.colorOr(Theme::of(this).greys.fieldTextDisabled));
  painter.drawText(rect().adjusted(0, 0, 0, -6), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// The painted box of a `DTextInput`: fill, border, the editor, the eye or suffix and the pill.
class TextInputFrame final : public QWidget {
 public:
  // The field passes itself in while its constructor is still running, so nothing here may call
  // into it yet.
  explicit TextInputFrame(DTextInput& input)
      : QWidget(&input), m_input(input), m_limit(this, easeOut()) {}

  // With a counter the bottom padding grows to 28 to keep the text above the pill, whose lower
  // edge sits 7 pixels from the frame's.
  QMargins padding() const {
    if (m_input.showsCounter()) return QMargins(12, 14, 12, 28);
    return Theme::of(this).input.contentPadding;
  }

  QSize sizeHint() const override {
    if (!m_input.m_plain) return QSize(200, Theme::of(this).fieldHeight());
    const QMargins pad = padding();
    const QFontMetricsF metrics(inputFont(this));
    // The 8 covers the document margin of 4 above and below the lines. Three lines of 20 pixels
    // give 68, and with the counter's padding the frame asks for 14 + 68 + 28 = 110.
    const qreal text = m_input.m_options.maxLines * metrics.lineSpacing() + 8;
    return QSize(200, pad.top() + qCeil(text) + pad.bottom());
  }

  // Follows the counter's limit state over the counter-pill motion.
  void followLimit() {
    m_limit.moveTo(m_input.counterAtLimit() ? 1 : 0, Theme::of(this).motion.counterPill);
  }

  // Anchored to the lower right corner, so longer text grows the pill to the left. In a frame 300
  // wide, text 40 wide gives a pill of 52 starting at x = 240.
  QRectF counterRect() const {
    const QFontMetricsF metrics(counterFont(this, m_input.counterAtLimit()));
    const QSizeF size(metrics.horizontalAdvance(m_input.counterText()) + 12, metrics.height() + 4);
    return QRectF(QPointF(width() - 8 - size.width(), height() - 7 - size.height()), size);
  }

  // Positions the children by hand, as the frame has no layout. It has to run after a resize and
  // after any change to the padding or to the widget at the right end.
  void place() {
    const QMargins pad = padding();
    // An eye wins over a suffix; the two never share the right end.
    QWidget* end = m_input.m_eye ? m_input.m_eye : m_input.m_suffix.data();
    const int right = end && end->isVisible() ? kEndWidth : pad.right();
    QWidget* editor = m_input.editor();
    // The multi-line editor starts 4 pixels higher because its document margin of 4 pushes the
    // text back down to the padding line. A one-line editor takes the full height and centres its
    // text itself.
    if (m_input.m_plain)
      editor->setGeometry(QRect(pad.left(), pad.top() - 4, width() - pad.left() - right,
                                height() - pad.top() - pad.bottom() + 8));
    else
      editor->setGeometry(QRect(pad.left(), 0, width() - pad.left() - right, height()));
    // Beside several lines the end widget stays in the top 48 pixels instead of centring on the
    // whole height.
    if (end) end->setGeometry(width() - kEndWidth, 0, kEndWidth, m_input.m_plain ? 48 : height());
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

  // Clicks on the padding land here and are handed to the editor as focus. A disabled editor lets
  // the mouse through, so its clicks arrive here too and are swallowed.
  void mousePressEvent(QMouseEvent* event) override {
    if (m_input.takesInput()) m_input.editor()->setFocus(Qt::MouseFocusReason);
    event->accept();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(this);
    const InputDecorationTheme& decoration = theme.input;
    const bool enabled = m_input.takesInput();
    const bool focused = enabled && m_input.editor()->hasFocus();
    qreal radius = 8, width = 1;
    QColor border = enabled ? theme.greys.fieldBorder : theme.greys.fieldBorderDisabled;
    // A theme without a focused border side leaves the resting border in place while focused.
    if (focused && decoration.focusedBorder.side) {
      radius = decoration.focusedBorder.radius;
      width = decoration.focusedBorder.side->width;
      border = decoration.focusedBorder.side->color;
    }
    // A pen is centred on its path, so the box moves in by half the width. A 2 pixel border is
    // inset by 1 and stays within the widget instead of being clipped.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(border, width));
    painter.setBrush(m_input.m_options.fillColor.value_or(theme.greys.fieldFill));
    painter.drawRoundedRect(box, radius, radius);

    if (!m_input.showsCounter()) return;
    const bool atLimit = m_input.counterAtLimit();
    const QRectF pill = counterRect();
    painter.setPen(Qt::NoPen);
    // The pill's fill follows the animation from 0 to 1, while the text colour and weight below
    // switch at once.
    painter.setBrush(
        lerpColor(theme.greys.counterPill, withOpacity(kCounterLimitPill, 0.06), m_limit.value()));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(counterFont(this, atLimit));
    painter.setPen(atLimit ? kCounterLimit : enabled ? theme.greys.hint : theme.greys.faint);
    painter.drawText(pill, Qt::AlignCenter, m_input.counterText());
  }

 private:
  DTextInput& m_input;
  ShareAnimation m_limit;
};

DTextInput::DTextInput(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_obscured(m_options.obscureText) {
  // QPlainTextEdit has no password mode, so obscured text is forced into the one-line editor,
  // whatever number of lines was asked for.
  if (m_options.obscureText) m_options.maxLines = 1;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_label = new DFieldLabel({}, this);
  m_frame = new TextInputFrame(*this);
  layout->addWidget(m_label);
  layout->addWidget(m_frame);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  if (m_options.maxLines >= 2) {
    m_plain = new QPlainTextEdit(m_frame);
    m_plain->setFrameShape(QFrame::NoFrame);
    m_plain->setPlaceholderText(m_options.hint);
    m_plain->setReadOnly(m_options.readOnly);
    // Tab leaves the field instead of typing a tab character.
    m_plain->setTabChangesFocus(true);
    m_plain->document()->setDocumentMargin(4);
    m_plain->viewport()->setAutoFillBackground(false);
    // The limit comes before the sync. Removing the excess emits this signal again; the nested
    // call finds nothing over the limit and records the length, and the outer sync then sees no
    // change.
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
      enforceMaxLength();
      syncLength();
    });
    // QPlainTextEdit has no counterpart to textEdited, so keyboard focus is what marks a change as
    // the user's.
    connect(m_plain->document(), &QTextDocument::contentsChange, this, [this] {
      if (m_plain->hasFocus()) emit edited(m_plain->toPlainText());
    });
  } else {
    m_line = new QLineEdit(m_frame);
    m_line->setFrame(false);
    m_line->setPlaceholderText(m_options.hint);
    m_line->setReadOnly(m_options.readOnly);
    // A negative maximum counts as zero here, as it does in the multi-line limit.
    if (m_options.maxLength) m_line->setMaxLength(qMax(0, *m_options.maxLength));
    if (m_obscured) {
      auto* style = new BulletPasswordStyle();
      // setStyle() does not take ownership, so the line edit becomes the style's parent and
      // deletes it.
      style->setParent(m_line);
      m_line->setStyle(style);
      m_line->setEchoMode(QLineEdit::Password);
    }
    connect(m_line, &QLineEdit::textChanged, this, [this] { syncLength(); });
    connect(m_line, &QLineEdit::textEdited, this, &DTextInput::edited);
    // Confirming a one-line field moves on to the next field.
    connect(m_line, &QLineEdit::returnPressed, this, [this] {
      // Sent straight to the editor, so Qt's own Tab handling picks the next field. Inside an open
      // dialog ModalHost takes Return first and this does not run.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(m_line, &tab);
    });
  }
  // The border depends on the editor's focus, but focus events go to the editor; the filter tells
  // the frame to repaint.
  editor()->installEventFilter(this);
  editor()->setAutoFillBackground(false);
  // A reader calls the field by the label shown with it; the hint is what to type.
  if (m_options.label.isEmpty()) {
    editor()->setAccessibleName(m_options.hint);
  } else {
    editor()->setAccessibleName(m_options.label);
    editor()->setAccessibleDescription(m_options.hint);
  }

  if (m_options.obscureText) {
    auto* eye = new EyeButton(*this, m_frame);
    connect(eye, &QAbstractButton::clicked, this, &DTextInput::toggleObscured);
    m_eye = eye;
  }
  // Comes after the eye is made, because the look also sets the eye's enabled state, cursor and
  // place.
  applyLook();
  syncLength();
}

QWidget* DTextInput::editor() const {
  return m_plain ? static_cast<QWidget*>(m_plain) : m_line;
}

QString DTextInput::text() const {
  return m_plain ? m_plain->toPlainText() : m_line->text();
}

void DTextInput::setText(const QString& text) {
  // Writing the same text again would reset the cursor and the undo history, so it is dropped
  // without a signal.
  if (this->text() == text) return;
  if (m_plain)
    m_plain->setPlainText(text);
  else
    m_line->setText(text);
}

// Switches off the editor and the eye but not this widget, which is why takesInput() checks both
// the flag and isEnabled().
void DTextInput::setFieldEnabled(bool enabled) {
  m_enabled = enabled;
  applyLook();
}

void DTextInput::setFillColor(QColor color) {
  m_options.fillColor = color;
  // The frame paints the fill itself, so a repaint is enough; a text colour lives in the editor's
  // palette and needs the full restyling.
  m_frame->update();
}

void DTextInput::setTextColor(QColor color) {
  m_options.textColor = color;
  applyLook();
}

// The frame becomes the suffix's parent and the former suffix is scheduled for deletion, so pass a
// new widget, or null to clear the slot.
void DTextInput::setSuffix(QWidget* suffix) {
  if (m_suffix) m_suffix->deleteLater();
  m_suffix = suffix;
  if (suffix) {
    suffix->setParent(m_frame);
    // setParent() hides a widget, so visibility has to be set after it.
    suffix->setVisible(!m_options.obscureText);
  }
  m_frame->place();
}

// Has no effect on a multi-line field, as QPlainTextEdit takes no validator.
void DTextInput::setValidator(const QValidator* validator) {
  if (m_line) m_line->setValidator(validator);
}

bool DTextInput::showsCounter() const {
  return !m_options.obscureText && m_options.maxLines >= 2 && m_options.maxLength.has_value();
}

bool DTextInput::counterAtLimit() const {
  // With a maximum of 500, a length of 499 leaves 1 and is below the limit; 500 leaves 0 and is at
  // it. A maximum of zero is at the limit even when empty.
  return showsCounter() && *m_options.maxLength - m_length <= 0;
}

QString DTextInput::counterText() const {
  if (!showsCounter()) return {};
  if (counterAtLimit()) return QString::number(m_length) + u"/máx."_s;
  return QString::number(m_length) + u'/' + QString::number(*m_options.maxLength);
}

void DTextInput::syncLength() {
  // Counts UTF-16 units as QString does, so a character outside the basic plane, such as many
  // emoji, counts as two.
  const int length = int(text().size());
  if (length == m_length) return;
  m_length = length;
  m_frame->followLimit();
  m_frame->update();
}

void DTextInput::enforceMaxLength() {
  if (!m_plain || !m_options.maxLength) return;
  const QString text = m_plain->toPlainText();
  const int over = int(text.size()) - qMax(0, *m_options.maxLength);
  if (over <= 0) return;
  // Refuses what went beyond the limit: the characters just before the cursor were inserted.
  QTextCursor cursor = m_plain->textCursor();
  // With a maximum of 10, pasting up to 13 characters and ending at position 8 makes 3 too many:
  // positions 5 to 8 are selected and removed, and the text around them stays.
  const int end = cursor.position();
  cursor.setPosition(qMax(0, end - over));
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  // Fewer characters before the cursor than must go means the change did not end there, as after
  // setPlainText(), which leaves the cursor at 0. The tail is cut instead: 13 characters lose
  // positions 10 to 13.
  if (cursor.selectedText().size() < over) {
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(cursor.position() - over, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
}

void DTextInput::toggleObscured() {
  if (!m_enabled || !m_line) return;
  m_obscured = !m_obscured;
  m_line->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
  // The cast holds because the constructor is the one place that sets the eye, and it sets an
  // EyeButton.
  static_cast<EyeButton*>(m_eye)->followObscured();
  m_eye->update();
}

// Starts from the editor's current palette and overwrites the same roles each time, so repeated
// calls do not add up.
void DTextInput::applyLook() {
  QWidget* field = editor();
  field->setFont(inputFont(this));
  QPalette palette = field->palette();
  const ComponentGreys& greys = Theme::of(this).greys;
  // The disabled group is drawn whenever the editor is off, by its owner or by its window.
  const QColor ink = m_options.textColor.value_or(greys.fieldText);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    // The disabled grey wins even when the owner has set a text colour.
    palette.setColor(group, QPalette::Text,
                     group == QPalette::Disabled ? greys.fieldTextDisabled : ink);
    palette.setColor(group, QPalette::PlaceholderText, greys.hint);
    // Transparent backgrounds let the frame's rounded fill show through the editor.
    palette.setColor(group, QPalette::Base, Qt::transparent);
    palette.setColor(group, QPalette::Window, Qt::transparent);
  }
  field->setPalette(palette);
  // The box stays enabled so that it can show the forbidden cursor; the editor under it is off.
  field->setEnabled(m_enabled);
  // With the mouse passing through, the pointer is over the frame and shows the frame's cursor.
  field->setAttribute(Qt::WA_TransparentForMouseEvents, !m_enabled);
  const Qt::CursorShape cursor = m_enabled ? Qt::IBeamCursor : Qt::ForbiddenCursor;
  m_frame->setCursor(cursor);
  // The eye of a disabled field is disabled with it: it shows nothing and a reader reads it off.
  if (m_eye) {
    m_eye->setEnabled(m_enabled);
    m_eye->setCursor(Qt::PointingHandCursor);
  }
  // A new theme can change the font, the field height and the padding, so the size hint, the
  // children's places and the painting are all renewed.
  m_frame->updateGeometry();
  m_frame->place();
  m_frame->update();
}

bool DTextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor() &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    m_frame->update();
  // Watches without consuming, so the editor still handles its own focus events.
  return QWidget::eventFilter(watched, event);
}

bool DTextInput::event(QEvent* event) {
  // Built off the window, the input takes the window's theme once it joins it.
  if (ThemeScope::rereadsTheme(*event)) applyLook();
  return QWidget::event(event);
}

}  // namespace delmora
