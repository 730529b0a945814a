#pragma once

#include <QProxyStyle>

// The app's widget style: Fusion, with masked text drawn as "•".
class AppStyle final : public QProxyStyle {
 public:
  AppStyle();
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};
