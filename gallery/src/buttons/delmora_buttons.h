#pragma once

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <optional>

#include "gallery/src/buttons/pressable.h"
#include "gallery/src/theme/share_animation.h"

namespace delmora {

enum class DButtonVariant { Filled, Outlined, Text };

// The ordinary command button: a bold label with an optional leading icon, in three variants.
// Busy or loading, it keeps its colours and shows the spinner over its faded content; when it
// cannot act otherwise it takes the disabled colours.
class DButton final : public DPressable {
  Q_OBJECT
 public:
  DButton(QString label, DButtonVariant variant, QWidget* parent = nullptr);
  // An outlined button with a leading icon.
  static DButton* outlined(QStringView icon, QString label, QWidget* parent = nullptr);

  void setLabel(QString label);
  const QString& label() const { return m_label; }
  void setIconName(QStringView icon);
  const QString& iconName() const { return m_icon; }
  void setVariant(DButtonVariant variant);
  void setForegroundColor(std::optional<QColor> color);
  // The owner's own busy flag: spinner shown, presses refused.
  void setLoading(bool loading);

  bool loading() const override { return m_loading || busy(); }
  // The colours drawn now: label and icon, the filled box, the outline (transparent where the
  // variant has none).
  QColor foreground() const;
  QColor background() const;
  QColor outline() const;
  // Where the spinner is drawn: 16 px, centred on the button.
  QRectF spinnerRect() const;
  qreal contentOpacity() const { return 1 - m_busyLook.value(); }
  QFont labelFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void refresh() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QMargins padding() const;
  int minimumHeight() const;

  QString m_label, m_icon;
  DButtonVariant m_variant;
  std::optional<QColor> m_foreground;
  bool m_loading = false;
  bool m_showingSpinner = false;
  ShareAnimation m_busyLook;
};

// An icon-only button of a fixed square size, its tooltip also its accessible name.
class DSquareIconButton : public DPressable {
  Q_OBJECT
 public:
  QSize sizeHint() const override { return QSize(m_side, m_side); }

 protected:
  DSquareIconButton(QStringView icon, const QString& tooltip, int side, QWidget* parent);
  const QString m_icon;
  const int m_side;
};

// A filled square icon button with a tooltip.
class DIconButton final : public DSquareIconButton {
  Q_OBJECT
 public:
  DIconButton(QStringView icon, const QString& tooltip, QWidget* parent = nullptr)
      : DSquareIconButton(icon, tooltip, 40, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A small square action tinted with the primary colour, with a tooltip; grey when it cannot act.
class DActionButton final : public DSquareIconButton {
  Q_OBJECT
 public:
  DActionButton(QStringView icon, const QString& tooltip, QWidget* parent = nullptr)
      : DSquareIconButton(icon, tooltip, 38, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace delmora
