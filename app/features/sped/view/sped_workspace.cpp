/*
 * Pairs the list of blocks with the detail of the selected one and passes each render down to
 * both. A choice in the index goes out through the selectBlock callback, and the detail follows
 * when the owner renders again with the new block. The detail builds its fixed parts at once but
 * the records preview on its first render, because that needs a block.
 */
#include "app/features/sped/view/sped_workspace.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/sped/view/sped_apuracao_guide.h"
#include "app/features/sped/view/sped_block_icon.h"
#include "app/features/sped/view/sped_block_index.h"
#include "app/features/sped/view/sped_critiques_panel.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

constexpr int kWorkspaceSideBySideFrom = 980;

}  // namespace

// The context and the reload callback are kept because the preview is made later, in render; the
// context must outlive this widget.
SpedBlockDetail::SpedBlockDetail(AppContext& context, SpedRecordsPreviewModel::Reload reload,
                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_reload(std::move(reload)) {
  setObjectName(u"spedBlockDetail"_s);
  m_column = &SurfaceCard::fill(this);
  m_column->setSpacing(16);
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  m_title = new SectionTitle(icon::accountTreeOutlined.toString(), QString(), QString());
  top->addWidget(m_title, 1);
  m_status = new StatusChip(QString(), Tone::FixedBlue);
  m_status->setObjectName(u"spedBlockStatus"_s);
  top->addWidget(m_status, 0, Qt::AlignTop);
  m_column->addLayout(top);

  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(10, 8, chips);
  wrap->setRowAlignment(Qt::AlignVCenter);
  // render fills these by position: 0 holds the records, 1 the branches, 2 the frequency, so order
  // and count must stay in step with it.
  for (const Tone tone : {Tone::Info, Tone::Secondary, Tone::Brand}) {
    m_chips.append(new StatusChip(QString(), tone));
    wrap->addWidget(m_chips.last());
  }
  m_column->addWidget(chips);
  // The records preview goes here, made with the first block.
  m_guide = new SpedIcmsApuracaoGuide;
  m_column->addWidget(m_guide);
  m_critiques = new SpedCritiquesPanel;
  m_column->addWidget(m_critiques);
}

void SpedBlockDetail::render(const SpedWorkspaceInput& input) {
  const SpedBlock& block = input.block;
  m_title->setIcon(blockIcon(block.code));
  m_title->setTitle(block.code + u" - "_s + block.name);
  m_title->setSubtitle(block.description);
  // Goes by the blocking count alone: 0 gives "Valido" in blue, 1 or more "Com criticas" in amber.
  const bool blocking = block.blockingCritiques() != 0;
  m_status->setLabel(blocking ? u"Com criticas"_s : u"Valido"_s);
  m_status->setTone(blocking ? Tone::FixedAmber : Tone::FixedBlue);
  m_chips[0]->setLabel(QString::number(block.effectiveRecordCount()) + u" registro(s)"_s);
  m_chips[1]->setLabel(QString::number(input.monitoredBranches) + u" filial(is)"_s);
  m_chips[2]->setLabel(block.frequency);

  SpedPreviewSource source(block, input.moduleKey, input.root);
  if (!m_preview) {
    m_preview = new SpedRecordsPreviewView(m_context, std::move(source), m_reload);
    // Position 2 follows the title row at 0 and the chips at 1, which puts the preview ahead of
    // the guide and the critiques. An item added above them in the constructor would shift this
    // number.
    m_column->insertWidget(2, m_preview);
  } else if (input.recordsStale) {
    m_preview->startOver(std::move(source));
  } else {
    m_preview->setSource(std::move(source));
  }
  m_guide->setVisible(block.needsIcmsApuracaoGuide());
  m_critiques->render(block);
}

QString SpedBlockDetail::title() const {
  return m_title->title();
}

QStringList SpedBlockDetail::chipTexts() const {
  QStringList texts;
  for (StatusChip* chip : m_chips) texts << chip->label();
  return texts;
}

SpedWorkspace::SpedWorkspace(AppContext& context, std::function<void(QString)> selectBlock,
                             SpedRecordsPreviewModel::Reload reload, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"spedWorkspace"_s);
  m_sides = new SwitchLayout(kWorkspaceSideBySideFrom, 16, this);
  m_sides->setContentsMargins(0, 0, 0, 0);
  m_index = new SpedBlockIndex(std::move(selectBlock));
  m_sides->addWidget(m_index, 0);
  m_detail = new SpedBlockDetail(context, std::move(reload));
  m_sides->addWidget(m_detail, 1);
  // Side by side, each keeps its own height from the top.
  for (int i = 0; i < m_sides->count(); ++i) m_sides->itemAt(i)->setAlignment(Qt::AlignTop);
}

void SpedWorkspace::render(const SpedWorkspaceInput& input) {
  m_index->render(input.blocks, input.block.code);
  m_detail->render(input);
}

SpedRecordsPreviewView* SpedWorkspace::preview() const {
  // Null until the first render.
  return m_detail->preview();
}

bool SpedWorkspace::isSideBySide() const {
  // Goes by the workspace's own width, not the window's.
  return m_sides->isRowAt(width());
}
