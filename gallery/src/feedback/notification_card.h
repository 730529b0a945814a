#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace delmora {

// The toast's card: a white rounded card with a tinted badge, a wrapping title and a message of
// at most two lines. It holds only what it shows.
class DNotificationCard final : public QWidget {
  Q_OBJECT
 public:
  DNotificationCard(QColor kindColor, QString title, QString message, QString icon,
                    QWidget* parent = nullptr);

  // Fades the whole card (0 hidden, 1 opaque).
  void setOpacity(qreal opacity);

  const QString& title() const { return m_title; }
  const QColor& kindColor() const { return m_kindColor; }
  // The message as drawn at the card width `width`: two lines at most, the last one cut with
  // an ellipsis when the text goes on.
  QStringList messageLines(int width) const;
  QStringList titleLines(int width) const;
  QFont titleFont() const;
  QFont messageFont() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int textWidth(int width) const;

  QColor m_kindColor;
  QString m_title, m_message, m_icon;
  qreal m_opacity = 1;
};

}  // namespace delmora
