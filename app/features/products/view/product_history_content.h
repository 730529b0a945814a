#pragma once

#include <QDateTime>
#include <QList>
#include <QScrollArea>
#include <functional>

#include "app/features/common/view/screen_view.h"
#include "app/features/products/model/product_history_data.h"
#include "app/features/products/model/product_integration.h"
#include "app/features/products/view/product_history_parts.h"

class InlineEmptyState;
class InlineErrorState;
class InlineLoadingState;
class ProductHistoryLoaderModel;
class ProductHistoryRoundCard;
class ProductReturnTopicMatrix;
class QVBoxLayout;

// A product's history in one scrolling column: its identity, how each subject stands, and,
// when changes were recorded, the fields as they were at first and as they are today and every
// round of changes, newest first.
class ProductHistoryContent final : public QScrollArea {
  Q_OBJECT
 public:
  ProductHistoryContent(const ProductIntegration& product, bool compact,
                        const ProductHistoryData& data, const QDateTime& now,
                        CopyableProductInfo::Copy copy, QWidget* parent = nullptr);

  ProductHistoryHeader& header() const { return *m_header; }
  ProductReturnTopicMatrix& topics() const { return *m_topics; }
  // Shown when no change was recorded; none otherwise.
  InlineEmptyState* emptyState() const { return m_empty; }
  QList<ProductHistoryValue*> initialValues() const { return m_initial; }
  QList<ProductHistoryValue*> currentValues() const { return m_current; }
  QList<ProductHistoryRoundCard*> rounds() const { return m_rounds; }

 private:
  ProductHistoryHeader* m_header;
  ProductReturnTopicMatrix* m_topics;
  InlineEmptyState* m_empty = nullptr;
  QList<ProductHistoryValue*> m_initial, m_current;
  QList<ProductHistoryRoundCard*> m_rounds;
};

// The dialog's body over its loader: a spinner until the first load ends, the failure when it
// brought nothing, else the history with a small spinner in its corner while it reloads. The
// content is rebuilt only when a load brings new data.
class ProductHistoryLoaderView final : public ScreenView {
  Q_OBJECT
 public:
  ProductHistoryLoaderView(ProductHistoryLoaderModel& model, bool compact,
                           std::function<QDateTime()> now, QWidget* parent = nullptr);

  bool showsSpinner() const;
  bool showsRefreshSpinner() const;
  // Shown for a first load that failed; none otherwise.
  InlineErrorState* failure() const;
  ProductHistoryContent* content() const { return m_content; }

 protected:
  void render() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeRefreshSpinner();

  ProductHistoryLoaderModel& m_model;
  bool m_compact;
  std::function<QDateTime()> m_now;
  QVBoxLayout* m_column;
  InlineLoadingState* m_spinner;
  InlineErrorState* m_failure;
  ProductHistoryContent* m_content = nullptr;
  quint64 m_shownVersion = 0;
  InlineLoadingState* m_refreshSpinner;
};
