/*
 * Makes the message, labels, styled fields and action buttons of a dialog. Styling and Enter
 * handling are event filters owned by the widget they watch: they live as long as it does, and one
 * call per widget is enough. An action button combines these steps, getting the Enter filter and
 * its link to the card before it joins the card's action row.
 */
#include "app/widgets/dialogs/dialog_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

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
  // Being the field's child, this object is deleted with it, so the reference it holds stays valid
  // while events arrive.
  FieldLook(QWidget& field, const QWidget* context) : QObject(&field), m_field(field) {
    field.installEventFilter(this);
    apply(context);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // By now the field can answer for its own place in the window, so `context` is no longer
    // needed and is not kept.
    if (delmora::ThemeScope::rereadsTheme(*event)) apply(&m_field);
    return false;
  }

 private:
  void apply(const QWidget* at) {
    const AppDelmoraColors p = paletteAt(at);
    const Theme& theme = Theme::of(at);
    // Starting from the field's own palette leaves the roles not set below as they were.
    QPalette colors = m_field.palette();
    colors.setColor(QPalette::Base, p.surfaceRaised);
    colors.setColor(QPalette::Text, p.textPrimary);
    colors.setColor(QPalette::PlaceholderText, p.textMuted);
    colors.setColor(QPalette::Highlight, p.brand);
    m_field.setPalette(colors);
    QFont font = theme.text.bodyMedium.font(500);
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
    // click() runs the same path as a mouse press, so the button's action fires once per key
    // press, however long Enter is held.
    if (!key->isAutoRepeat() && m_button.isEnabled()) m_button.click();
    return true;
  }

 private:
  QAbstractButton& m_button;
};

}  // namespace

ThemedLabel* dialogMessage(QString text) {
  // The look is a function of the widget rather than fixed values, so font and colour come from
  // the theme in force where the label sits.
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
  // A pointer is captured because the lambda outlives this call; the card itself must outlive the
  // button.
  delmora::ModalCard* owner = &card;
  button->setAction([owner, onPress = std::move(onPress)] { onPress(*owner); });
  card.actions()->addWidget(button);
  return button;
}
