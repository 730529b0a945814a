#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class ThemedLabel;
namespace delmora {
class DActionButton;
class DButton;
}  // namespace delmora

// What the bulk bar shows: the keys ticked, and the page's rows active in the ERP (the only
// ones a page tick reaches) with whether all of them are ticked.
struct ProductBulkActionsInput {
  int selectedCount = 0;
  int activeRows = 0;
  bool allActiveTicked = false;
};

struct ProductBulkActionsCallbacks {
  std::function<void(bool ticked)> selectAllVisible;
  // Returns the running bulk write, so its button stays busy until the last write ends.
  std::function<QCoro::Task<>(bool doNotSend)> setSelectedBlocked;
};

// The bar over the products table: tick or untick the page, mark or unmark the ticked products
// do-not-send, and how many are ticked.
class ProductBulkActions final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductBulkActions(ProductBulkActionsCallbacks callbacks, QWidget* parent = nullptr);

  void render(const ProductBulkActionsInput& input);
  // The page tick shown now: "Marcar pagina" or "Desmarcar pagina".
  delmora::DActionButton& pageTick() const;
  delmora::DButton& blockSelected() const { return *m_block; }
  delmora::DButton& sendSelected() const { return *m_send; }
  QString countText() const;

 private:
  ProductBulkActionsCallbacks m_callbacks;
  delmora::DActionButton *m_tickPage, *m_untickPage;
  delmora::DButton *m_block, *m_send;
  ThemedLabel* m_count;
};
