#pragma once

#include <QWidget>

#include "app/widgets/themed_widgets.h"

class SwitchLayout;

// Where the ERP shows its ICMS apuracao, drawn until the maker's screenshot of it
// ("assets/sped/trelmo_apuracao_icms.png") is supplied: a window with the menu path opened.
class SpedApuracaoPicture final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedApuracaoPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The ICMS apuracao guide under a block "E" records preview: that the apuracao is generated in
// the ERP at the period's close, and the menu path to it, with its picture beside the texts
// when 760 or more are free inside the box, below them otherwise.
class SpedIcmsApuracaoGuide final : public TintedBox {
  Q_OBJECT
 public:
  explicit SpedIcmsApuracaoGuide(QWidget* parent = nullptr);
  bool picturesBeside() const;
  SpedApuracaoPicture& picture() const { return *m_picture; }

 private:
  SwitchLayout* m_sides;
  SpedApuracaoPicture* m_picture;
};
