/*
 * Builds the events toolbar once and then keeps it in step with the screen's state through
 * render(). Presses and branch choices go out through the action callbacks, and the toolbar
 * changes no state of its own in answer to them. What is shown comes back with the next render,
 * which compares before it sets.
 */
#include "app/features/events/view/audit_log_toolbar.h"

#include "app/features/common/view/company_dropdown_items.h"
#include "app/records/branch_config.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;
namespace icon = delmora::icon;

namespace {

constexpr int kToolbarDropdownWidth = 360;

// The button starts without a label; the first render gives it one.
DButton* button(QStringView iconName, DButtonVariant variant, std::function<void()> action) {
  auto* b = new DButton(QString(), variant);
  b->setIconName(iconName);
  b->setAction(std::move(action));
  return b;
}

// A button shows its own work's label and spinner, and takes no press while it runs.
// Only what changed is set: a button set again repaints, and every reply renders the toolbar.
void renderBusy(DButton* b, bool busy, const QString& idle, const QString& working) {
  // The label doubles as the record of the busy state, so the idle and working texts must differ.
  // A new button's empty label matches neither, so its first render sets both label and spinner.
  const QString& label = busy ? working : idle;
  if (b->label() == label) return;
  b->setLabel(label);
  b->setLoading(busy);
}

}  // namespace

AuditLogToolbar::AuditLogToolbar(AuditLogToolbarActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"auditLogToolbar"_s);
  auto* row = new WrapLayout(10, 10, this);
  row->setRowAlignment(Qt::AlignBottom);
  m_branches = new AppDropdown(u"Empresa / filial"_s);
  m_branches->setFixedWidth(kToolbarDropdownWidth);
  m_branches->dropdown()->setPanelMaxHeight(320);
  connect(m_branches, &AppDropdown::changed, this, [this](const QString& value) {
    // The branch action may be left empty; the three button actions are called directly and have
    // to be set.
    if (m_actions.selectBranch) m_actions.selectBranch(value);
  });
  row->addWidget(m_branches);
  m_reload = button(icon::refreshRounded, DButtonVariant::Filled, [this] { m_actions.reload(); });
  m_check = button(icon::cloudDownloadOutlined, DButtonVariant::Outlined,
                   [this] { m_actions.checkReturns(); });
  m_clear =
      button(icon::deleteSweepOutlined, DButtonVariant::Outlined, [this] { m_actions.clear(); });
  row->addWidget(m_reload);
  row->addWidget(m_check);
  row->addWidget(m_clear);
}

void AuditLogToolbar::render(const QList<BranchConfig>& branches, const QString& selectedBranchId,
                             bool loading, bool checkingReturns, bool clearing) {
  // The shown list starts empty, so a first render with no branches would compare equal. The test
  // for an empty dropdown still lets it through, and the "Todas as empresas" entry gets its place.
  if (branches != m_shownBranches || m_branches->dropdown()->items().isEmpty()) {
    m_shownBranches = branches;
    m_branches->setItems(companyDropdownItems(branches, u"Todas as empresas"_s));
  }
  // The items are brought up to date first, because the selection is checked against the same
  // branches and must be among the items when it is set.
  const QString selection = validBranchSelection(branches, selectedBranchId);
  if (m_branches->dropdown()->value() != selection) m_branches->setValue(selection);
  renderBusy(m_reload, loading, u"Atualizar"_s, u"Atualizando"_s);
  renderBusy(m_check, checkingReturns, u"Buscar respostas"_s, u"Buscando"_s);
  renderBusy(m_clear, clearing, u"Limpar eventos"_s, u"Limpando"_s);
}
