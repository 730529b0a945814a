#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class ThemedLabel;
namespace delmora {
class DActionButton;
}

// "{first}-{last} de {total} produtos" for a page of 50, "0-0 de 0 produtos" when empty.
QString productRangeText(qint64 page, qint64 total);

// The bar under the products table: the range shown on the left, the previous and next page
// buttons around "Pagina {n} de {count}" on the right. The page is its owner's.
class ProductPagination final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductPagination(std::function<void(qint64 page)> goToPage, QWidget* parent = nullptr);

  void render(qint64 total, qint64 page, qint64 pageCount);
  QString rangeText() const;
  QString pageText() const;
  delmora::DActionButton& previous() const { return *m_previous; }
  delmora::DActionButton& next() const { return *m_next; }

 private:
  std::function<void(qint64)> m_goToPage;
  ThemedLabel *m_range, *m_page;
  delmora::DActionButton *m_previous, *m_next;
};
