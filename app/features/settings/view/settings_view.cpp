#include "app/features/settings/view/settings_view.h"

#include <QLineEdit>

#include "app/helpers/app_helpers.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/commands/long_commands.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/widgets/app_inputs.h"
#include "gallery/src/buttons/delmora_buttons.h"

using namespace Qt::StringLiterals;

namespace {

TextInputSpec pollingSpec() {
  TextInputSpec spec;
  spec.label = u"Intervalo de verificacao (min)"_s;
  return spec;
}

QString yesNo(bool value) {
  return value ? u"sim"_s : u"nao"_s;
}

}  // namespace

SettingsView::SettingsView(AppContext& /*context*/, SettingsViewInputs inputs, QWidget* parent)
    : ScreenPlaceholder(u"SettingsView"_s, MonitorView::Settings, parent),
      m_inputs(std::move(inputs)),
      m_polling(new AppTextInput(m_inputs.form.pollingController(), pollingSpec(), this)),
      m_close(new delmora::DIconButton(u"close_rounded", u"Fechar"_s, this)) {
  m_close->setObjectName(u"CloseSettingsButton"_s);
  m_close->setAction(m_inputs.actions.closeSettings);
  setCardAction(m_close);
  m_polling->setObjectName(u"PollingField"_s);
  m_polling->setMaximumWidth(320);
  addToSheet(m_polling);
  for (const StatePart* part : std::initializer_list<const StatePart*>{
           &m_inputs.branches, &m_inputs.form, &m_inputs.session, &m_inputs.commands,
           &m_inputs.lc224, &m_inputs.cfopRules, &m_inputs.certificates, &m_inputs.navigation})
    renderOn(part, &StatePart::changed);
}

QLineEdit& SettingsView::pollingField() const {
  return *m_polling->lineEdit();
}

QStringList SettingsView::describe() const {
  const SettingsViewInputs& in = m_inputs;
  return {shownBranchesLine(in.branches.branches()),
          u"Trelmo: "_s + in.session.trelmoMessage(),
          u"Brivex ocupada: "_s + yesNo(in.commands.brivexBusy()),
          u"Documentos fiscais ligados: "_s + yesNo(in.form.flag(SettingFlag::PricingEnabled)),
          u"LC 224: "_s + emptyAsDash(in.lc224.lc224Message()),
          u"Certificados: "_s + QString::number(in.certificates.certificateStatuses().size()),
          u"Regras CFOP pendentes: "_s + QString::number(in.cfopRules.cfopPendingRules().size()),
          u"Edicao liberada: "_s + yesNo(in.navigation.editingUnlocked())};
}
