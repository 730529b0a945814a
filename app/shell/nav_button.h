#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// One entry of the side panel's navigation; Enter or Space chooses it like a tap.
class NavButton final : public QWidget {
  Q_OBJECT
 public:
  NavButton(QStringView icon, QString label, std::function<void()> onTap,
            QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return m_selected; }
  const QString& label() const { return m_label; }
  QSize sizeHint() const override { return {200, 36}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_icon, m_label;
  std::function<void()> m_onTap;
  bool m_selected = false;
  qreal m_selection = 0;  // 0 unselected look .. 1 selected look, moving over 200 ms
  QVariantAnimation m_look;
};
