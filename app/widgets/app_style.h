#pragma once

#include <QProxyStyle>
#include <chrono>

// Shows the tooltips of `widget` and of everything under it after `delay` under the pointer,
// rather than after the style's usual wait.
void setToolTipWakeUp(QWidget& widget, std::chrono::milliseconds delay);

// The app's widget style: Fusion, with Qt's own controls drawn like the design system's and in
// the colours of the theme in force where they stand. Tool tips and menus are rounded panels,
// scroll bars thin rounded handles without arrows over a clear groove, framed text fields the
// radius-8 fields of the app's inputs, and masked text "•". A tooltip wakes up after the wait its
// widget or the nearest enclosing one asks for (`setToolTipWakeUp`).
class AppStyle final : public QProxyStyle {
 public:
  AppStyle();

  // The corner radius of tool tips and menu panels.
  static constexpr int kPanelRadius = 8;
  // Room between a menu's panel and its entries, so icons never touch the border.
  static constexpr int kMenuPadding = 6;
  static constexpr int kMenuItemHeight = 48;
  static constexpr int kMenuIconSize = 18;
  static constexpr int kScrollBarExtent = 10;

  // The scroll bar handle's colour at rest where `widget` stands.
  static QColor scrollHandleColor(const QWidget* widget);

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::unpolish;

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
