#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QValidator;

namespace delmora {

// The label slot stacked above an input. Without a text, as every input of the design system
// builds it, it draws nothing and takes no room.
class DFieldLabel final : public QWidget {
  Q_OBJECT
 public:
  explicit DFieldLabel(QString text = {}, QWidget* parent = nullptr);
  void setText(QString text);
  const QString& text() const { return m_text; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
};

class TextInputFrame;

// A filled, outlined text field: one line (`QLineEdit`) or several (`QPlainTextEdit`), hidden
// text behind an eye button, and on multi-line fields with a maximum length a counter pill in
// the lower right corner. The owner reads and writes the text through `editor()`, `text()` and
// `setText()`; `edited` reports the user's edits.
class DTextInput final : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    // The label the owner shows with the field: a reader's name for it, the hint then being its
    // description. Without one the hint names it.
    QString label;
    QString hint;
    bool obscureText = false;
    std::optional<int> maxLength;
    int maxLines = 1;
    std::optional<QColor> fillColor, textColor;  // none: the theme's field greys
    bool readOnly = false;
  };

  explicit DTextInput(Options options, QWidget* parent = nullptr);

  QString text() const;
  // The owner's write: the counter follows at once.
  void setText(const QString& text);
  void setFieldEnabled(bool enabled);
  bool fieldEnabled() const { return m_enabled; }
  // It takes typing and shows the enabled look: enabled by its owner, and as a widget.
  bool takesInput() const { return m_enabled && isEnabled(); }
  void setFillColor(QColor color);
  void setTextColor(QColor color);
  // Drawn at the right end when the text is not obscured.
  void setSuffix(QWidget* suffix);
  void setValidator(const QValidator* validator);

  QWidget* editor() const;
  QLineEdit* lineEdit() const { return m_line; }
  QPlainTextEdit* plainTextEdit() const { return m_plain; }
  // The text is hidden right now (flipped only by the eye button).
  bool obscured() const { return m_obscured; }
  QWidget* eyeButton() const { return m_eye; }

  // The counter: shown on multi-line fields with a maximum; "12/500", or "500/máx." at the limit.
  bool showsCounter() const;
  bool counterAtLimit() const;
  QString counterText() const;
  int length() const { return m_length; }
  const Options& options() const { return m_options; }

 signals:
  void edited(const QString& text);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TextInputFrame;
  void syncLength();
  void applyLook();
  void enforceMaxLength();
  void toggleObscured();

  Options m_options;
  bool m_enabled = true;
  bool m_obscured;
  int m_length = 0;
  DFieldLabel* m_label;
  TextInputFrame* m_frame;
  QLineEdit* m_line = nullptr;
  QPlainTextEdit* m_plain = nullptr;
  QWidget* m_eye = nullptr;
  QPointer<QWidget> m_suffix;
};

}  // namespace delmora
