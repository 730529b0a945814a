#pragma once

#include <QWidget>
#include <functional>

// "v1.0.1+2" in a brand-tinted box; every tap, or Enter or Space while it has the keyboard
// focus, counts towards the editing unlock.
class VersionPill final : public QWidget {
  Q_OBJECT
 public:
  VersionPill(QString versionText, std::function<void()> onTap, QWidget* parent = nullptr);
  QString text() const { return u"v" + m_versionText; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString m_versionText;
  std::function<void()> m_onTap;
};
