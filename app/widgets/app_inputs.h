#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "gallery/src/selection/delmora_selection.h"

class QLineEdit;
class QPlainTextEdit;
class QValidator;
class TextModel;

namespace delmora {
class DTextInput;
}

// The label row the app's inputs put above their field: one bold line, cut with an ellipsis,
// in the secondary text colour (the disabled text colour when the field is disabled). Without a
// text it is hidden and takes no room, so an unlabelled input starts with its field.
class ThemeFieldLabel final : public QWidget {
  Q_OBJECT
 public:
  explicit ThemeFieldLabel(QString label = {}, bool enabled = true, QWidget* parent = nullptr);
  void setLabel(const QString& label);
  void setFieldEnabled(bool enabled);
  const QString& label() const { return m_label; }
  QColor color() const;
  QFont labelFont() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_label;
  bool m_enabled;
};

// What the app's text input is built with; every screen builds these, never the design
// system's input itself.
struct TextInputSpec {
  QString label;  // the label row; none when empty
  QString hint;
  std::function<void(const QString&)> onChanged;
  bool enabled = true;
  bool readOnly = false;
  bool obscureText = false;
  bool revealable = true;              // an obscured field may be shown with the eye button
  std::optional<int> maxLength = 150;  // none: no limit and no counter
  int maxLines = 1;
  Qt::InputMethodHints inputHints = Qt::ImhNone;  // the kind of text: number, decimal, ...
  const QValidator* validator = nullptr;          // filter of every edit
  QWidget* suffix = nullptr;                      // drawn at the field's right end
};

// The app's text input: its label row over the design system's input, filled and coloured from
// the palette. An obscured field that may not be revealed is a plain masked line instead, with
// no eye button and never more than one line.
class AppTextInput final : public QWidget {
  Q_OBJECT
 public:
  AppTextInput(TextModel& text, TextInputSpec spec, QWidget* parent = nullptr);

  void setFieldEnabled(bool enabled);
  ThemeFieldLabel* label() const { return m_label; }
  // The design system's input, or none for the plain masked line.
  delmora::DTextInput* input() const { return m_input; }
  QLineEdit* lineEdit() const;
  QPlainTextEdit* plainTextEdit() const;
  QWidget* eyeButton() const;
  QColor fillColor() const;
  QColor textColor() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyColors();

  TextInputSpec m_spec;
  ThemeFieldLabel* m_label;
  delmora::DTextInput* m_input = nullptr;
  QLineEdit* m_masked = nullptr;
  QWidget* m_maskedFrame = nullptr;
};

// A search field: no label, the caller's hint, and a search icon at its end that does nothing.
AppTextInput* makeSearchInput(TextModel& text, QString hint,
                              std::function<void(const QString&)> onChanged,
                              QWidget* parent = nullptr);

// The app's dropdown: its label row over the design system's dropdown, whose open list is at
// most 320 high. Items are named by text ids; `AppDropdownOf` offers items of any type.
class AppDropdown : public QWidget {
  Q_OBJECT
 public:
  explicit AppDropdown(QString label = {}, QWidget* parent = nullptr);

  void setItems(QList<delmora::DDropdownItem> items);
  void setValue(std::optional<QString> value);
  void setHint(QString hint);
  void setFieldEnabled(bool enabled);
  ThemeFieldLabel* label() const { return m_label; }
  delmora::DDropdown* dropdown() const { return m_dropdown; }

 signals:
  void changed(const QString& value);

 private:
  ThemeFieldLabel* m_label;
  delmora::DDropdown* m_dropdown;
};

template <class T>
class AppDropdownOf final : public AppDropdown {
 public:
  struct Spec {
    QString label;
    QList<T> items;
    std::optional<T> value;
    std::function<void(const T&)> onChanged;
    std::function<QString(const T&)> itemLabel;
    std::function<QString(const T&)> itemKey;   // the item's text id; its label when none
    std::function<QString(const T&)> itemIcon;  // none: no icons
    bool enabled = true;
    QString hint;
  };

  explicit AppDropdownOf(Spec spec, QWidget* parent = nullptr)
      : AppDropdown(spec.label, parent), m_spec(std::move(spec)) {
    if (!m_spec.itemKey) m_spec.itemKey = m_spec.itemLabel;
    QList<delmora::DDropdownItem> items;
    for (const T& item : m_spec.items)
      items.append({m_spec.itemKey(item), m_spec.itemLabel(item),
                    m_spec.itemIcon ? m_spec.itemIcon(item) : QString()});
    setItems(items);
    setHint(m_spec.hint);
    setFieldEnabled(m_spec.enabled);
    setSelected(m_spec.value);
    QObject::connect(this, &AppDropdown::changed, this, [this](const QString& key) {
      for (const T& item : m_spec.items)
        if (m_spec.itemKey(item) == key) {
          if (m_spec.onChanged) m_spec.onChanged(item);
          return;
        }
    });
  }

  void setSelected(const std::optional<T>& value) {
    setValue(value ? std::optional<QString>(m_spec.itemKey(*value)) : std::nullopt);
  }

 private:
  Spec m_spec;
};
