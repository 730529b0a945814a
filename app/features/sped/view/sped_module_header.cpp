/*
 * Builds the header's widgets once and hands them the caller's actions, then takes all changing
 * state through render, which pushes one input struct into the same widgets. A switching layout
 * puts the title and the controls in a row or a column by width, and an event filter on the
 * controls keeps the root selector's width in step with that choice. The title and the list of
 * roots stay empty until the first render.
 */
#include "app/features/sped/view/sped_module_header.h"

#include <QEvent>
#include <QVBoxLayout>

#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// Compared with the width inside the layout's margins, not with the header's outer width.
constexpr int kHeaderSideBySideFrom = 940;
constexpr int kRootSelectorWidth = 300;

}  // namespace

SpedModuleHeader::SpedModuleHeader(SpedModuleHeaderActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"spedModuleHeader"_s);
  auto* body = new QWidget;
  m_sides = new SwitchLayout(kHeaderSideBySideFrom, 16, body);
  SwitchLayout* sides = m_sides;
  // The title keeps to the top however tall the controls beside it wrap.
  auto* titleBlock = new QWidget;
  auto* titleColumn = new QVBoxLayout(titleBlock);
  titleColumn->setContentsMargins(0, 0, 0, 0);
  m_title = new SectionTitle(icon::factCheckOutlined.toString(), QString(), QString());
  titleColumn->addWidget(m_title);
  titleColumn->addStretch(1);
  sides->addWidget(titleBlock, 1);

  auto* controls = new QWidget;
  m_controls = controls;
  // Watched rather than handled in the header's own resize, because the selector's width depends
  // on what the layout gave the controls.
  controls->installEventFilter(this);
  auto* wrap = new WrapLayout(10, 8, controls);
  wrap->setRowAlignment(Qt::AlignVCenter);
  m_roots = new delmora::DDropdown;
  m_roots->setObjectName(u"spedRootSelector"_s);
  m_roots->setHint(u"Raiz CNPJ"_s);
  m_roots->setAccessibleName(u"Raiz CNPJ"_s);
  m_roots->setFixedWidth(kRootSelectorWidth);
  // Called without a check, so changeRoot must hold a function: calling an empty std::function
  // throws.
  connect(m_roots, &delmora::DDropdown::changed, this,
          [change = actions.changeRoot](const QString& root) { change(root); });
  wrap->addWidget(m_roots);
  m_engineChip = new StatusChip(u"Motor SPED independente"_s, Tone::Info);
  wrap->addWidget(m_engineChip);
  m_guide = delmora::DButton::outlined(icon::openInNewRounded, u"Guia oficial"_s);
  m_guide->setObjectName(u"spedGuide"_s);
  m_guide->setToolTip(u"Abre a area oficial do SPED para consulta do guia tecnico."_s);
  // The struct was taken by value, so its functions can be moved out. Once moved, openGuide must
  // not be read again in this constructor, and the same goes for the three actions below.
  m_guide->setAction(std::move(actions.openGuide));
  wrap->addWidget(m_guide);
  m_refresh = delmora::DButton::outlined(icon::refreshRounded, u"Atualizar"_s);
  m_refresh->setObjectName(u"spedRefresh"_s);
  m_refresh->setAction(std::move(actions.refresh));
  wrap->addWidget(m_refresh);
  m_consolidate = new delmora::DButton(u"Consolidar hoje"_s, delmora::DButtonVariant::Filled);
  m_consolidate->setObjectName(u"spedConsolidate"_s);
  m_consolidate->setIconName(icon::factCheckOutlined);
  m_consolidate->setAction(std::move(actions.consolidate));
  wrap->addWidget(m_consolidate);
  m_export = new delmora::DButton(u"Exportar TXT"_s, delmora::DButtonVariant::Filled);
  m_export->setObjectName(u"spedExport"_s);
  m_export->setIconName(icon::downloadRounded);
  m_export->setAction(std::move(actions.exportTxt));
  wrap->addWidget(m_export);
  sides->addWidget(controls, 2);

  SurfaceCard::fill(this).addWidget(body);
}

// Can be called as often as the state changes; it makes no widgets and connects nothing.
void SpedModuleHeader::render(const SpedModuleHeaderInput& input) {
  m_title->setTitle(input.title);
  m_title->setSubtitle(input.subtitle);

  m_roots->setVisible(!input.roots.isEmpty());
  QList<delmora::DDropdownItem> items;
  for (const SpedCompanyRoot& root : input.roots)
    items.append({root.cnpjRoot, root.label, icon::accountBalanceOutlined.toString()});
  // Items are replaced only when they differ, so a render with the same roots leaves the list as
  // it was. The value follows, so that it is looked for among the new items.
  if (items != m_roots->items()) m_roots->setItems(items);
  m_roots->setValue(input.activeRoot);
  m_roots->setFieldEnabled(!input.loading);

  m_refresh->setLoading(input.loading);
  m_refresh->setEnabled(!input.loading);
  // The loading and enabled states come from separate flags. Nothing here derives canConsolidate
  // or canExport from the work in progress, so the caller must have counted that in.
  m_consolidate->setLoading(input.consolidating);
  m_consolidate->setEnabled(input.canConsolidate);
  m_export->setLoading(input.exporting);
  m_export->setEnabled(input.canExport);
  m_export->setToolTip(
      input.canExport ? u"Exporta ICMS/IPI e Contribuicoes em TXT para uma pasta escolhida."_s
                      : u"Disponivel quando SPED ICMS/IPI e EFD Contribuicoes estiverem 100%."_s);
}

bool SpedModuleHeader::eventFilter(QObject* watched, QEvent* event) {
  // The selector takes the controls' whole width under the title, 300 beside it.
  if (watched == m_controls && event->type() == QEvent::Resize) {
    // In a row the selector keeps 300; stacked, it takes the controls' width, so controls 600 wide
    // give a selector of 600.
    const int width = m_sides->isRowAt(m_sides->contentsRect().width()) ? kRootSelectorWidth
                                                                        : m_controls->width();
    // Fixing a width asks for a new layout, which can resize the controls again. Skipping an equal
    // width ends that round.
    if (m_roots->width() != width) m_roots->setFixedWidth(width);
  }
  // The base returns false, so the resize still reaches the controls.
  return QWidget::eventFilter(watched, event);
}

// Answers from the present width, not from where the widgets stand, so it holds even before a
// waiting layout has run.
bool SpedModuleHeader::isSideBySide() const {
  return m_sides->isRowAt(sidesWidth());
}

int SpedModuleHeader::sidesWidth() const {
  // From the widget it lays out: the layout's own rectangle is empty while a change waits.
  const QMargins margins = m_sides->contentsMargins();
  // A body 960 wide with margins of 10 on both sides gives 940, the first width that counts as a
  // row.
  return m_sides->parentWidget()->width() - margins.left() - margins.right();
}
