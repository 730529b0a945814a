#include "app/features/settings/view/settings_view.h"

#include "gallery/src/buttons/delmora_buttons.h"

using namespace Qt::StringLiterals;

SettingsView::SettingsView(SettingsViewInputs inputs, QWidget* parent)
    : ScreenPlaceholder(u"SettingsView"_s, MonitorView::Settings, parent),
      m_inputs(std::move(inputs)),
      m_close(new delmora::DIconButton(u"close_rounded", u"Fechar"_s, this)) {
  m_close->setObjectName(u"CloseSettingsButton"_s);
  m_close->setAction(m_inputs.actions.closeSettings);
}

void SettingsView::resizeEvent(QResizeEvent*) {
  m_close->move(24 + 720 - 24 - m_close->width(), 24 + 20);
}
