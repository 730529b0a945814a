/*
 * Lays out a title and five action buttons and turns the owner's flags into button states. The
 * constructor gives each button its action, and render() later sets label, busy state and enabled
 * state from the input alone, keeping no copy of it. Resizing only changes how the button rows are
 * aligned.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_header.h"

#include <QHBoxLayout>

#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using delmora::DButton;
using delmora::DButtonVariant;

namespace {

constexpr int kHeaderRowFrom = 760;

DButton* headerButton(QStringView iconName, const QString& label, DButtonVariant variant,
                      const QString& objectName, FiscalEntryHeader::Action action) {
  auto* button = new DButton(label, variant);
  button->setIconName(iconName);
  button->setObjectName(objectName);
  button->setAccessibleName(label);
  // An empty function is not passed on, so the button is then left without an action.
  if (action) button->setAction(std::move(action));
  return button;
}

// Busy and enabled are separate because a button can be blocked by another button's work: it is
// then disabled but keeps its idle label. The accessible name follows the visible label.
void renderButton(DButton& button, const QString& idle, const QString& busy, bool loading,
                  bool enabled) {
  button.setLabel(loading ? busy : idle);
  button.setAccessibleName(loading ? busy : idle);
  button.setLoading(loading);
  button.setEnabled(enabled);
}

}  // namespace

FiscalEntryHeader::FiscalEntryHeader(Actions actions, QWidget* parent) : QWidget(parent) {
  setObjectName(u"fiscalEntryHeader"_s);
  m_row = new SwitchLayout(kHeaderRowFrom, 16, this);
  // With no margins the layout is as wide as the widget, which lets resizeEvent() ask about the
  // row by using width().
  m_row->setContentsMargins(0, 0, 0, 0);
  auto* title = new SectionTitle(
      icon::receiptLongOutlined.toString(), u"Escrituracao Fiscal"_s,
      u"Notas classificadas pela Brivex, vinculos de operacao e validacoes antes do lancamento no Trelmo."_s);
  title->setObjectName(u"fiscalEntryHeaderTitle"_s);
  m_row->addWidget(title, 1);

  auto* buttons = new QWidget;
  buttons->setObjectName(u"fiscalEntryHeaderButtons"_s);
  auto* flow = new WrapLayout(10, 10, buttons);
  flow->setContentsMargins(0, 0, 0, 0);
  m_flow = flow;
  m_sync = headerButton(icon::cloudSyncOutlined, u"Consultar classificadas"_s,
                        DButtonVariant::Filled, u"fiscalEntrySync"_s, actions.syncClassified);
  m_upload = headerButton(icon::outboxOutlined, u"Enviar XML a Brivex"_s, DButtonVariant::Outlined,
                          u"fiscalEntryUploadXml"_s, actions.uploadXml);
  m_upload->setToolTip(plainToolTip(
      u"Envia o XML para o Coletor XML da Brivex (POST /coletor/xml) para processamento antes da escrituração."_s));
  m_launch = headerButton(icon::playlistAddCheck, u"Importar XML no Trelmo"_s,
                          DButtonVariant::Filled, u"fiscalEntryLaunchXml"_s, actions.launchXml);
  m_launch->setToolTip(plainToolTip(
      u"Seleciona um XML local e tenta gravar a entrada fiscal diretamente no Trelmo, sem passar pelo Coletor XML."_s));
  m_refresh = headerButton(icon::refreshRounded, u"Atualizar"_s, DButtonVariant::Outlined,
                           u"fiscalEntryRefresh"_s, actions.refresh);
  m_help = headerButton(icon::helpOutline, u"Ajuda"_s, DButtonVariant::Outlined,
                        u"fiscalEntryHelp"_s, actions.help);
  // The order of this list is the order in which the buttons flow.
  for (DButton* button : {m_sync, m_upload, m_launch, m_refresh, m_help}) flow->addWidget(button);
  m_row->addWidget(buttons, 2);
}

bool FiscalEntryHeader::titleBesideButtons() const {
  return m_row->isRow();
}

void FiscalEntryHeader::resizeEvent(QResizeEvent* event) {
  // Beside the title the buttons stand at the right; under it, from the left.
  const Qt::Alignment alignment = m_row->isRowAt(width()) ? Qt::AlignRight : Qt::AlignTop;
  // The flow is invalidated only when the alignment flips. Going from 800 to 700 wide crosses 760
  // and changes it, while 700 to 650 does nothing.
  if (alignment != m_alignment) {
    m_alignment = alignment;
    m_flow->setRowAlignment(alignment);
    m_flow->invalidate();
  }
  QWidget::resizeEvent(event);
}

// The idle labels repeat those of the constructor, so a change of wording has to be made in both
// places. The help button has no state here and is left alone.
void FiscalEntryHeader::render(const FiscalEntryHeaderInput& input) {
  renderButton(*m_sync, u"Consultar classificadas"_s, u"Consultando"_s, input.syncing,
               !input.syncing);
  // Upload waits for a sync, for itself and for a launch, whereas sync and launch are blocked only
  // by their own work. With just uploadingXml set, upload is busy, refresh is disabled under its
  // idle label, and sync and launch stay enabled.
  renderButton(*m_upload, u"Enviar XML a Brivex"_s, u"Enviando XML"_s, input.uploadingXml,
               !input.syncing && !input.uploadingXml && !input.launchingXml);
  renderButton(*m_launch, u"Importar XML no Trelmo"_s, u"Lancando entrada"_s, input.launchingXml,
               !input.launchingXml);
  // Refresh is blocked by its own loading and by both XML jobs, but not by a running sync.
  renderButton(*m_refresh, u"Atualizar"_s, u"Atualizando"_s, input.loading,
               !input.loading && !input.uploadingXml && !input.launchingXml);
}
