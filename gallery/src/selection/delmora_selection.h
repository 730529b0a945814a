#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

#include "gallery/src/theme/share_animation.h"

namespace delmora {

class DFieldLabel;
class DropdownField;
class DropdownOverlay;

// One choice of a dropdown: a text id (or an enum's name), its label and an optional icon.
struct DDropdownItem {
  QString value;
  QString label;
  QString icon;
  bool operator==(const DDropdownItem&) const = default;
};

// A selection field whose list opens in a panel on the window's overlay, below the field or
// above it when the room below is short. The dropdown keeps no choice of its own: `changed`
// reports the picked item (also when it is the current one) and the owner sets it as value.
class DDropdown final : public QWidget {
  Q_OBJECT
 public:
  explicit DDropdown(QWidget* parent = nullptr);
  ~DDropdown() override;

  void setItems(QList<DDropdownItem> items);
  const QList<DDropdownItem>& items() const { return m_items; }
  void setValue(std::optional<QString> value);
  const std::optional<QString>& value() const { return m_value; }
  const QString& hint() const { return m_hint; }
  void setHint(QString hint);
  void setFieldEnabled(bool enabled);
  bool fieldEnabled() const { return m_enabled; }
  // It opens and shows the enabled look: enabled by its owner, and as a widget.
  bool takesInput() const { return m_enabled && isEnabled(); }
  void setPanelMaxHeight(int height) { m_panelMaxHeight = height; }
  // What a reader calls the field and its open list: its accessible name, else its hint.
  QString readerName() const;

  // Opens the panel when closed, else closes it; nothing while disabled.
  void toggle();
  // Takes the panel off, after the exit motion unless `immediate` or a motion already runs.
  void closePanel(bool immediate = false);

  bool isOpen() const { return m_isOpen; }
  bool opensUpward() const { return m_opensUpward; }
  int estimatedPanelHeight() const;
  // The open panel's overlay entry and the panel itself, or none.
  QWidget* overlayEntry() const;
  QWidget* panel() const;
  DropdownField* field() const { return m_field; }
  // The item shown in the field, if the value names one.
  const DDropdownItem* current() const;
  QString currentLabel() const;
  qreal openShare() const { return m_openShare; }

 signals:
  void changed(const QString& value);

 protected:
  bool event(QEvent* event) override;

 private:
  friend class DropdownOverlay;
  void openPanel();
  void finishClose();
  void pick(const QString& value);

  QList<DDropdownItem> m_items;
  std::optional<QString> m_value;
  QString m_hint;
  bool m_enabled = true;
  int m_panelMaxHeight = 320;
  bool m_isOpen = false, m_opensUpward = false, m_closing = false;
  qreal m_openShare = 0;
  DFieldLabel* m_label;
  DropdownField* m_field;
  QPointer<DropdownOverlay> m_entry;
  QVariantAnimation m_controller;
};

// The full-width switch row: title, optional subtitle and a pill switch. It shows `value` and
// reports the opposite through `changed`; the owner keeps the value.
class DSwitchToggle final : public QWidget {
  Q_OBJECT
 public:
  DSwitchToggle(QString title, QString subtitle = {}, QWidget* parent = nullptr);

  void setValue(bool value);
  bool value() const { return m_value; }
  void setFieldEnabled(bool enabled);
  bool fieldEnabled() const { return m_enabled; }
  // It flips and shows the enabled look: enabled by its owner, and as a widget.
  bool takesInput() const { return m_enabled && isEnabled(); }
  // A title or subtitle that tells the current value in words changes with it.
  void setTitle(QString title);
  const QString& title() const { return m_title; }
  void setSubtitle(QString subtitle);
  const QString& subtitle() const { return m_subtitle; }
  // The track's rectangle and the thumb's circle as drawn now.
  QRectF trackRect() const;
  QRectF thumbRect() const;
  QColor trackColor() const;
  QColor thumbColor() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 signals:
  void changed(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int textWidth(int width) const;
  void moveTo(bool on);

  QString m_title, m_subtitle;
  bool m_value = false, m_enabled = true, m_hovered = false, m_pressed = false;
  ShareAnimation m_slide;  // 0 off .. 1 on
};

}  // namespace delmora
