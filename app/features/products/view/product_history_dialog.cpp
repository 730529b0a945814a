/*
 * Shows a product's history in a modal card and ends its loading when the card goes.
 * `showProductHistory` picks the size, builds the dialog, hands it to the modal host and waits
 * until it closes. The dialog makes the loader model first, then the view over it, and starts
 * loading last. Both a close request and a hide lead to the model's `close`.
 */
#include "app/features/products/view/product_history_dialog.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include "app/features/products/view/product_history_content.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/dialogs/dialog_widgets.h"
#include "app/widgets/dialogs/large_dialog_size.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

ProductHistoryDialog::ProductHistoryDialog(AppContext& context, ProductIntegration product,
                                           QString activityPeriod, bool compact, QWidget* parent)
    : delmora::ModalCard(QString(), parent), m_compact(compact) {
  setObjectName(u"productHistoryDialog"_s);
  // Tighter all round on a smaller screen, where the history needs the room.
  if (compact) {
    layout()->setContentsMargins(18, 18, 18, 14);
    layout()->setSpacing(10);
    content()->setSpacing(10);
  }
  m_heading = new ClampedText(
      [](const QWidget* w) {
        const Theme& theme = Theme::of(w);
        return TextLook{theme.text.headlineSmall.font(),
                        theme.text.headlineSmall.colorOr(theme.colors.onSurface)};
      },
      compact ? 2 : 4);
  m_heading->setObjectName(u"productHistoryTitle"_s);
  // Read before `product` is moved into the model below.
  m_heading->setText(product.description);
  content()->addWidget(m_heading);

  m_model =
      new ProductHistoryLoaderModel(context, std::move(product), std::move(activityPeriod), this);
  // The clock is held by reference, so the app context has to outlive the dialog.
  m_loader = new ProductHistoryLoaderView(*m_model, compact,
                                          [&clock = context.clock] { return clock.now(); });
  content()->addWidget(m_loader, 1);
  m_close = addDialogAction(*this, u"Fechar"_s, delmora::DButtonVariant::Text,
                            [](delmora::ModalCard& card) { card.dismiss(); });
  // A hide can follow this request and call `close` again, so it has to bear repeated calls.
  connect(this, &ModalCard::closeRequested, m_model, &ProductHistoryLoaderModel::close);
  // Started once the view listens, so the view sees every change from the load.
  m_model->start();
}

void ProductHistoryDialog::hideEvent(QHideEvent* event) {
  // Escape, a click on the scrim or the window closing take the card away without asking it:
  // once it is off the window its history neither reloads nor shows what arrives late.
  if (!event->spontaneous()) m_model->close();
  ModalCard::hideEvent(event);
}

QCoro::Task<> showProductHistory(QWidget* context, AppContext& app, ProductIntegration product,
                                 QString activityPeriod, QSize screen) {
  const LargeDialogSize size = largeDialogContentSize(screen);
  auto dialog = std::make_unique<ProductHistoryDialog>(app, std::move(product),
                                                       std::move(activityPeriod), size.compact);
  // Connected while the pointer is still held here, as `show` takes the dialog over. The
  // connection ends with whichever of the two goes first.
  QObject::connect(context, &QObject::destroyed, dialog.get(), &delmora::ModalCard::dismiss);
  delmora::ModalOptions options;
  options.size = size.content;
  co_await delmora::ModalHost::of(context).show(std::move(dialog), options);
}
