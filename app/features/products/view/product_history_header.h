#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "app/features/products/model/product_integration.h"
#include "app/widgets/themed_widgets.h"

// A value of the product that one click puts on the clipboard: "label value" with the value in
// bold and underlined (the label left out when prominent), "-" for a blank value, which takes
// no click. At most 4 lines when prominent, else 2, the last cut with an ellipsis.
class CopyableProductInfo final : public QWidget {
  Q_OBJECT
 public:
  using Copy = std::function<void(const QString& label, const QString& value)>;
  CopyableProductInfo(QString label, QString value, bool prominent, Copy copy,
                      QWidget* parent = nullptr);

  const QString& label() const { return m_label; }
  // The value as shown: trimmed, "-" when blank.
  QString shownValue() const;
  bool copyable() const { return !m_value.isEmpty(); }
  // The lines drawn at `width`, label part and value part joined.
  QStringList linesAt(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Copies the value, as a click, Space, Enter or a reader's press does.
  void copy() const;
  struct Line {
    QString prefix, value;
  };
  QList<Line> layoutLines(int width) const;
  QString prefix() const;
  QFont prefixFont() const;
  QFont valueFont() const;
  int lineHeight() const;

  QString m_label;
  QString m_value;  // trimmed
  bool m_prominent;
  Copy m_copy;
};

// The product's identity in a card: its description, prominent, over a wrapping row of its code,
// EAN, barcode, NCM and branch, each copyable.
class ProductHistoryHeader final : public TintedBox {
  Q_OBJECT
 public:
  ProductHistoryHeader(const ProductIntegration& product, bool compact,
                       CopyableProductInfo::Copy copy, QWidget* parent = nullptr);
  QList<CopyableProductInfo*> infos() const;
};
