/*
 * Shows the state handed to render and passes clicks on to the owner's callbacks; the selection
 * itself is not kept here. Each render picks which of the two page buttons is visible, gives the
 * buttons an action or takes it away, and rewrites the count. The constructor renders an empty
 * input, so the bar starts with the tick button, no actions and "0 selecionados".
 */
#include "app/features/products/view/product_bulk_actions.h"

#include <QHBoxLayout>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

ProductBulkActions::ProductBulkActions(ProductBulkActionsCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
  setFixedHeight(40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Two buttons, one shown: an action button's icon and tooltip are its own for good.
  m_tickPage = new delmora::DActionButton(icon::checkBoxOutlineBlankRounded, u"Marcar pagina"_s);
  m_untickPage = new delmora::DActionButton(icon::checkBoxRounded, u"Desmarcar pagina"_s);
  m_tickPage->setObjectName(u"tickPage"_s);
  m_untickPage->setObjectName(u"untickPage"_s);
  m_block = delmora::DButton::outlined(icon::blockRounded, u"Nao enviar selecionados"_s);
  m_send = delmora::DButton::outlined(icon::sendRounded, u"Enviar selecionados"_s);
  m_count = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(600), paletteAt(w).textSecondary};
  });
  row->addWidget(m_tickPage);
  row->addWidget(m_untickPage);
  row->addWidget(m_block);
  row->addWidget(m_send);
  row->addWidget(m_count);
  row->addStretch(1);
  render({});
}

void ProductBulkActions::render(const ProductBulkActionsInput& input) {
  // Without active rows this is false even if the flag says true, so an empty page offers "Marcar
  // pagina", with no action.
  const bool allTicked = input.activeRows > 0 && input.allActiveTicked;
  m_tickPage->setVisible(!allTicked);
  m_untickPage->setVisible(allTicked);
  // pageTick reads the visibility set just above, so it must come after both setVisible calls. The
  // hidden button may keep an old action; it gets a new one in the render that shows it.
  delmora::DActionButton& shown = pageTick();
  if (input.activeRows > 0)
    shown.setAction([this, allTicked] {
      if (m_callbacks.selectAllVisible) m_callbacks.selectAllVisible(!allTicked);
    });
  else
    shown.clearAction();
  // A bulk write under way keeps its button as it is until it ends.
  for (const std::pair<delmora::DButton*, bool>& write :
       {std::pair{m_block, true}, std::pair{m_send, false}}) {
    delmora::DButton* button = write.first;
    const bool doNotSend = write.second;
    if (button->busy()) continue;
    if (input.selectedCount > 0 && m_callbacks.setSelectedBlocked)
      button->setAction([this, doNotSend] { return m_callbacks.setSelectedBlocked(doNotSend); });
    else
      button->clearAction();
  }
  m_count->setText(u"%1 selecionados"_s.arg(input.selectedCount));
}

delmora::DActionButton& ProductBulkActions::pageTick() const {
  // isHidden tells whether the button itself was hidden, so the answer holds even while the whole
  // bar is not on screen, where isVisible would be false for both.
  return m_untickPage->isHidden() ? *m_tickPage : *m_untickPage;
}

QString ProductBulkActions::countText() const {
  return m_count->text();
}
