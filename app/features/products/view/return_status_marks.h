#pragma once

#include <QString>
#include <QWidget>

// A return status as a mark: a tinted ring with a solid dot of the status colour at its centre.
class ReturnStatusDot final : public QWidget {
  Q_OBJECT
 public:
  explicit ReturnStatusDot(QString status, QWidget* parent = nullptr);
  QColor color() const;
  QSize sizeHint() const override { return {14, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_status;
};

// One status of the legend: its dot and its words in small type.
class ReturnLegendItem final : public QWidget {
  Q_OBJECT
 public:
  ReturnLegendItem(const QString& status, const QString& label, QWidget* parent = nullptr);
};
