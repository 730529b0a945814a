#include "app/widgets/dialogs/full_screen_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

FullScreenDialog::FullScreenDialog(QString title, QString subtitle, QWidget* parent)
    : delmora::ModalCard(QString(), parent) {
  auto* header = new QHBoxLayout;
  m_header = header;
  header->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  m_heading = new ThemedLabel(std::move(title), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleLarge.font(800),
                    theme.text.titleLarge.colorOr(theme.colors.onSurface)};
  });
  m_heading->setObjectName(u"fullScreenDialogTitle"_s);
  m_subtitle = new ThemedLabel(std::move(subtitle), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  m_subtitle->setWordWrap(true);
  // Only ever hidden here: showing it while it has no parent would open it as a window of its
  // own and fix its colours to those of no theme before the dialog reaches its window.
  if (m_subtitle->text().isEmpty()) m_subtitle->hide();
  texts->addWidget(m_heading);
  texts->addWidget(m_subtitle);
  header->addLayout(texts, 1);
  auto* close = new delmora::DActionButton(delmora::icon::closeRounded, u"Fechar"_s);
  close->setObjectName(u"fullScreenDialogClose"_s);
  close->setAction([this] { dismiss(); });
  m_close = close;
  header->addWidget(close, 0, Qt::AlignTop);
  content()->addLayout(header);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(u"fullScreenDialogBody"_s);
  // A Tab stop of its own, so a long body scrolls from the keys; heard as the dialog it is.
  scroll->setAccessibleName(m_heading->text());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget;
  // A body longer than the card scrolls with its rows at their own heights, never squeezed to
  // their least.
  inner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  m_body = new QVBoxLayout(inner);
  m_body->setContentsMargins(0, 0, 0, 0);
  m_body->setSpacing(12);
  scroll->setWidget(inner);
  inner->setAutoFillBackground(false);  // the card's own colour shows through
  scroll->viewport()->setAutoFillBackground(false);
  content()->addWidget(scroll, 1);
}

void FullScreenDialog::setHeaderIcon(const QString& name,
                                     std::function<QColor(const QWidget*)> colorOf) {
  m_header->insertWidget(0, new ThemedIcon(name, 24, std::move(colorOf)), 0, Qt::AlignTop);
}

QCoro::Task<std::optional<QVariant>> showFullScreenDialog(
    QWidget* context, std::unique_ptr<FullScreenDialog> dialog) {
  delmora::ModalOptions options;
  options.fullScreen = true;
  co_return co_await delmora::ModalHost::of(context).show(std::move(dialog), options);
}
