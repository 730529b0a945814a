#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

// How one tax subject of a product stands: a chip tinted in the colour of its return status
// with the subject's icon and "<label>: <current classification>" in at most two lines. A blank
// status counts as "no_return", whose text is drawn in the warning colour. Its tooltip names the
// status and the current classification.
class ProductTaxLabel final : public QWidget {
  Q_OBJECT
 public:
  ProductTaxLabel(QString label, QString value, QString status, QString icon,
                  QWidget* parent = nullptr);

  void setContent(QString value, QString status);

  // The status the chip is drawn for: trimmed, "no_return" when blank.
  const QString& status() const { return m_status; }
  QString text() const;
  QColor color() const;
  QColor textColor() const;
  // The lines the text takes at `width` of room for text, the last cut with an ellipsis.
  QStringList linesAt(qreal width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Line {
    QString text;
    int prefixLength;  // how much of it is the bold "<label>: "
  };
  QList<Line> layoutLines(qreal width) const;
  // The lines at a chip width, wrapped once per width: layouts ask for the same few widths many
  // times over, and every wrap shapes the whole text.
  const QList<Line>& linesOfWidth(int width) const;
  QFont valueFont() const;
  QFont prefixFont() const;
  qreal textRoom(int width) const;
  QString prefix() const;

  QString m_label, m_value, m_status, m_icon;
  // Kept until the text or the theme's fonts change.
  mutable QHash<int, QList<Line>> m_linesByWidth;
};
