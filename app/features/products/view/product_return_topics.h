#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/features/products/model/product_history_data.h"
#include "app/widgets/themed_widgets.h"

class ClampedText;
class ReturnStatusDot;

// How one tax subject stands with Brivex: a row tinted in its status colour with the status
// dot, the subject, the status in words and how long ago it was received, then the service's
// message and its details reworded. Compact, the message and each detail take at most 2 lines.
class ProductReturnTopicRow final : public TintedBox {
  Q_OBJECT
 public:
  ProductReturnTopicRow(const ProductReturnTopic& topic, bool compact, const QDateTime& now,
                        QWidget* parent = nullptr);

  QString labelText() const;
  QString statusText() const;
  // Empty when the time of receipt is not known.
  QString receivedText() const;
  QString messageText() const;
  QStringList detailTexts() const;
  QColor statusColor() const;

 private:
  QString m_status;
  ThemedLabel *m_label, *m_statusLabel, *m_received = nullptr;
  ClampedText* m_message;
  QList<ClampedText*> m_details;
};

// "Conferência por assunto": one row per subject in the reply's order, or the NCM row without
// a return when the reply has none; outside compact mode a legend of the statuses follows.
class ProductReturnTopicMatrix final : public TintedBox {
  Q_OBJECT
 public:
  ProductReturnTopicMatrix(const QList<ProductReturnTopic>& topics, bool compact,
                           const QDateTime& now, QWidget* parent = nullptr);

  QList<ProductReturnTopicRow*> rows() const;
  // Whether the legend is shown.
  bool hasLegend() const { return m_legend != nullptr; }

 private:
  QWidget* m_legend = nullptr;
};

// The subject the matrix shows when the reply names none.
ProductReturnTopic defaultReturnTopic();
