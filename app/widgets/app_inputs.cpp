/*
 * Builds the app's labelled fields: a label row above an editor or a dropdown of the design
 * system. AppTextInput chooses its editor once, in the constructor, so exactly one of m_input and
 * m_masked is set and the later methods test which. Text passes between the TextModel and the
 * editor through bindTextModel. Labels and the masked frame look up their colours on each paint,
 * but the editors hold theirs, so applyColors must push them again when the theme or the enabled
 * state changes.
 */
#include "app/widgets/app_inputs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/text_binding.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kLabelInset = 4;  // from the left, and above the field
constexpr qreal kMaskedRadius = 8;

// The frame of the plain masked line: its fill, and a border that turns brand-coloured while
// the line has the focus.
class MaskedFrame final : public QWidget {
 public:
  // Hands the line it creates back through the reference, so the caller's pointer is usable only
  // once this constructor has run. The fill is a function and not a colour, so each paint gets the
  // one that fits the state at that moment.
  MaskedFrame(QLineEdit*& line, std::function<QColor()> fill, QWidget* parent)
      : QWidget(parent), m_fill(std::move(fill)) {
    // Fixed in height, so the layout uses the height of sizeHint, which follows the theme's
    // fieldHeight.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    line = new QLineEdit(this);
    line->setFrame(false);
    row->addWidget(line);
    m_line = line;
  }

  // As tall as every one-line field.
  QSize sizeHint() const override { return {200, delmora::Theme::of(this).fieldHeight()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const AppDelmoraColors p = paletteAt(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The focus belongs to the child line, and this frame is not repainted by itself when it
    // moves; AppTextInput's event filter asks for that.
    painter.setPen(QPen(m_line->hasFocus() ? p.brand : p.border, 1));
    painter.setBrush(m_fill());
    // A pen of width 1 is centred on its path, so the half pixel keeps the stroke inside: a frame
    // 200 wide is drawn from 0.5 to 199.5 and the line covers exactly 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMaskedRadius,
                            kMaskedRadius);
  }

 private:
  std::function<QColor()> m_fill;
  QLineEdit* m_line = nullptr;
};

}  // namespace

ThemeFieldLabel::ThemeFieldLabel(QString label, bool enabled, QWidget* parent)
    : QWidget(parent), m_enabled(enabled) {
  // The width of the text is ignored by the layout, so a long label is cut short instead of
  // widening the form.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setLabel(std::move(label));
}

void ThemeFieldLabel::setLabel(const QString& label) {
  m_label = label;
  setVisible(!m_label.isEmpty());
  // The size hint is measured from the text, so the layout has to be told too; a repaint alone
  // would keep the old room.
  updateGeometry();
  update();
}

void ThemeFieldLabel::setFieldEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  update();
}

QColor ThemeFieldLabel::color() const {
  const AppDelmoraColors p = paletteAt(this);
  return m_enabled ? p.textSecondary : p.disabledText;
}

QFont ThemeFieldLabel::labelFont() const {
  return fontAt(Theme::of(this).text.bodyMedium, 13, 700);
}

QSize ThemeFieldLabel::sizeHint() const {
  if (m_label.isEmpty()) return {0, 0};
  const QFontMetrics metrics(labelFont());
  // The inset is counted once across and once down, as paintEvent uses it: a text 60 wide and 16
  // high asks for 64 x 20.
  return {metrics.horizontalAdvance(m_label) + kLabelInset, metrics.height() + kLabelInset};
}

QSize ThemeFieldLabel::minimumSizeHint() const {
  // No minimum width, so the column may become narrower than the text; the height is kept, as a
  // line cut from below could not be read.
  return {0, sizeHint().height()};
}

void ThemeFieldLabel::paintEvent(QPaintEvent*) {
  if (m_label.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(labelFont());
  painter.setPen(color());
  // Leaves 4 free on the left and 4 at the bottom, the gap to the field. The ellipsis is worked
  // out for this reduced width, not for the whole row.
  const QRect line = rect().adjusted(kLabelInset, 0, 0, -kLabelInset);
  const QString shown = painter.fontMetrics().elidedText(m_label, Qt::ElideRight, line.width());
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

AppTextInput::AppTextInput(TextModel& text, TextInputSpec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  m_label = new ThemeFieldLabel(m_spec.label, m_spec.enabled, this);
  column->addWidget(m_label);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  // Needs both conditions: an obscured field that may be revealed goes to the design system's
  // input below, which gets obscureText passed on.
  if (m_spec.obscureText && !m_spec.revealable) {
    m_maskedFrame = new MaskedFrame(
        m_masked, [this] { return fillColor(); }, this);
    m_masked->setObjectName(u"maskedField"_s);
    m_masked->setEchoMode(QLineEdit::Password);
    auto* bullets = new AppStyle;
    // QWidget::setStyle does not take ownership, so the style is made a child of the line and is
    // deleted with it.
    bullets->setParent(m_masked);
    m_masked->setStyle(bullets);
    m_masked->setPlaceholderText(m_spec.hint);
    // Named as the design system names its fields: by the label shown above, else the hint.
    m_masked->setAccessibleName(m_spec.label.isEmpty() ? m_spec.hint : m_spec.label);
    // A negative limit becomes 0, which lets no text in. With no limit given, Qt's own default for
    // a line stays.
    if (m_spec.maxLength) m_masked->setMaxLength(std::max(*m_spec.maxLength, 0));
    m_masked->setReadOnly(m_spec.readOnly);
    // Added to the caller's hints, so a numeric field keeps its number keyboard while the input
    // method is told to hide the text and not to predict from it.
    m_masked->setInputMethodHints(m_spec.inputHints | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    if (m_spec.validator) m_masked->setValidator(m_spec.validator);
    m_masked->installEventFilter(this);
    bindTextModel(m_masked, &text);
    // The signal textEdited reports the user's edits and not setText, so a text set by the program
    // does not call back. An empty function must not be connected, as calling it would throw.
    if (m_spec.onChanged) connect(m_masked, &QLineEdit::textEdited, this, m_spec.onChanged);
    column->addWidget(m_maskedFrame);
  } else {
    delmora::DTextInput::Options options;
    options.label = m_spec.label;
    options.hint = m_spec.hint;
    options.obscureText = m_spec.obscureText;
    options.maxLength = m_spec.maxLength;
    options.maxLines = m_spec.maxLines;
    options.readOnly = m_spec.readOnly;
    m_input = new delmora::DTextInput(options, this);
    if (m_spec.suffix) m_input->setSuffix(m_spec.suffix);
    if (m_spec.validator) m_input->setValidator(m_spec.validator);
    m_input->editor()->setInputMethodHints(m_spec.inputHints);
    // The input has either kind of editor, so each is tested for. The filter goes on the one-line
    // editor alone: it turns Return into a step to the next field, and a multi-line text needs
    // that key for new lines.
    if (QLineEdit* line = m_input->lineEdit()) {
      bindTextModel(line, &text);
      line->installEventFilter(this);
    }
    if (QPlainTextEdit* plainText = m_input->plainTextEdit()) bindTextModel(plainText, &text);
    if (m_spec.onChanged) connect(m_input, &delmora::DTextInput::edited, this, m_spec.onChanged);
    column->addWidget(m_input);
  }
  // Comes last because it needs the label and the field, and because it gives the field its first
  // colours.
  setFieldEnabled(m_spec.enabled);
}

QLineEdit* AppTextInput::lineEdit() const {
  return m_input ? m_input->lineEdit() : m_masked;
}

QPlainTextEdit* AppTextInput::plainTextEdit() const {
  return m_input ? m_input->plainTextEdit() : nullptr;
}

QWidget* AppTextInput::eyeButton() const {
  return m_input ? m_input->eyeButton() : nullptr;
}

void AppTextInput::setFieldEnabled(bool enabled) {
  // Stored before applyColors runs, since fillColor and textColor read it from there. There is no
  // early return for an unchanged value: the constructor passes the value already stored and
  // relies on the colours being set.
  m_spec.enabled = enabled;
  m_label->setFieldEnabled(enabled);
  if (m_input) m_input->setFieldEnabled(enabled);
  if (m_masked) m_masked->setEnabled(enabled);
  applyColors();
}

QColor AppTextInput::fillColor() const {
  const AppDelmoraColors p = paletteAt(this);
  // Disabled wins over read-only: a field that is both gets disabledFill.
  if (!m_spec.enabled) return p.disabledFill;
  return m_spec.readOnly ? p.inputFill : p.surfaceRaised;
}

QColor AppTextInput::textColor() const {
  const AppDelmoraColors p = paletteAt(this);
  return m_spec.enabled ? p.textPrimary : p.disabledText;
}

void AppTextInput::applyColors() {
  if (m_input) {
    m_input->setFillColor(fillColor());
    m_input->setTextColor(textColor());
  }
  if (m_masked) {
    const AppDelmoraColors p = paletteAt(this);
    // Starts from the line's present palette, so roles not named here, such as the selection
    // colours, are kept.
    QPalette colors = m_masked->palette();
    colors.setColor(QPalette::Base, fillColor());
    colors.setColor(QPalette::Text, textColor());
    colors.setColor(QPalette::PlaceholderText, p.textMuted);
    m_masked->setPalette(colors);
    QFont font = Theme::of(this).text.bodyMedium.font(500);
    font.setPixelSize(14);
    m_masked->setFont(font);
    // The frame's height comes from the theme, so a new theme may need a new layout, and its
    // border and fill are painted by hand, so they need the update.
    m_maskedFrame->updateGeometry();
    m_maskedFrame->update();
  }
}

bool AppTextInput::event(QEvent* event) {
  // The editors keep the colours they were given, so they are set again on the events by which a
  // theme change shows itself. The event still goes on to QWidget.
  if (delmora::ThemeScope::rereadsTheme(*event)) applyColors();
  return QWidget::event(event);
}

bool AppTextInput::eventFilter(QObject* watched, QEvent* event) {
  const bool masked = watched == m_masked;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Finishing the edit moves on to the next field.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Returning true keeps the key from the editor, so a QLineEdit here does not emit
        // returnPressed.
        focusNextChild();
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // The frame's border depends on the line's focus, and the frame gets no focus event of its
      // own.
      if (masked) m_maskedFrame->update();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // A read-only masked line offers nothing to select.
      if (masked && m_spec.readOnly) return true;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

AppTextInput* makeSearchInput(TextModel& text, QString hint,
                              std::function<void(const QString&)> onChanged, QWidget* parent) {
  // What is not set here keeps the defaults of the spec, so a search text is limited to 150
  // characters too.
  TextInputSpec spec;
  spec.hint = std::move(hint);
  spec.onChanged = std::move(onChanged);
  spec.suffix = new ThemedIcon(delmora::icon::search.toString(), 20,
                               [](const QWidget* w) { return paletteAt(w).textSecondary; });
  return new AppTextInput(text, std::move(spec), parent);
}

AppDropdown::AppDropdown(QString label, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  m_label = new ThemeFieldLabel(std::move(label), true, this);
  m_dropdown = new delmora::DDropdown(this);
  // Read back from the label widget, because the parameter was moved into it two lines earlier and
  // no longer holds the text.
  m_dropdown->setAccessibleName(m_label->label());
  m_dropdown->setPanelMaxHeight(320);
  column->addWidget(m_label);
  column->addWidget(m_dropdown);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Passed on under this class's own signal, which AppDropdownOf listens to in order to turn the
  // text id back into an item.
  connect(m_dropdown, &delmora::DDropdown::changed, this, &AppDropdown::changed);
}

void AppDropdown::setItems(QList<delmora::DDropdownItem> items) {
  m_dropdown->setItems(std::move(items));
}

void AppDropdown::setValue(std::optional<QString> value) {
  // AppDropdownOf passes an item's text id here once the items are set, or nothing when no item is
  // chosen.
  m_dropdown->setValue(std::move(value));
}

void AppDropdown::setHint(QString hint) {
  m_dropdown->setHint(std::move(hint));
}

void AppDropdown::setFieldEnabled(bool enabled) {
  m_label->setFieldEnabled(enabled);
  m_dropdown->setFieldEnabled(enabled);
}
