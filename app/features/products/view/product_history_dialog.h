#pragma once

#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>

#include "app/features/products/model/product_history_loader_model.h"
#include "app/features/products/model/product_integration.h"
#include "gallery/src/overlay/modal_host.h"

struct AppContext;
class ClampedText;
class ProductHistoryLoaderView;
namespace delmora {
class DButton;
}

// A product's history under an activity period as an in-window dialog: the description as its
// title (2 lines when compact, else 4), the loader's view as its body, and "Fechar". Its model
// lives while it is shown: closing it stops the reloads and drops replies still on their way.
class ProductHistoryDialog final : public delmora::ModalCard {
  Q_OBJECT
 public:
  ProductHistoryDialog(AppContext& context, ProductIntegration product, QString activityPeriod,
                       bool compact, QWidget* parent = nullptr);

  bool compact() const { return m_compact; }
  ProductHistoryLoaderModel& model() const { return *m_model; }
  ProductHistoryLoaderView& loaderView() const { return *m_loader; }
  ClampedText& heading() const { return *m_heading; }
  delmora::DButton& closeButton() const { return *m_close; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  bool m_compact;
  ProductHistoryLoaderModel* m_model;
  ClampedText* m_heading;
  ProductHistoryLoaderView* m_loader;
  delmora::DButton* m_close;
};

// Opens the history of `product` under `activityPeriod` over the window of `context` and
// completes when it closes. On a screen of at least 1920 x 1080 the card is 760 x 600; on a
// smaller one it is compact and takes most of the screen. Leaving the screen of `context`
// closes it.
QCoro::Task<> showProductHistory(QWidget* context, AppContext& app, ProductIntegration product,
                                 QString activityPeriod, QSize screen);
