#pragma once

#include <QString>
#include <QWidget>

// The label row the app's inputs put above their field: one bold line, cut with an ellipsis,
// in the secondary text colour (the disabled text colour when the field is disabled). Without a
// text it is hidden and takes no room, so an unlabelled input starts with its field.
class ThemeFieldLabel final : public QWidget {
  Q_OBJECT
 public:
  explicit ThemeFieldLabel(QString label = {}, bool enabled = true, QWidget* parent = nullptr);
  void setLabel(const QString& label);
  void setFieldEnabled(bool enabled);
  const QString& label() const { return m_label; }
  QColor color() const;
  QFont labelFont() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_label;
  bool m_enabled;
};
