#include "app/features/sped/view/sped_workspace.h"

#include <QVBoxLayout>

#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

constexpr int kSideBySideFrom = 980;
constexpr int kIndexWidth = 286;

}  // namespace

SpedConsolidationPanel::SpedConsolidationPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedConsolidationPanel"_s);
  m_title = new SectionTitle(icon::insightsOutlined.toString(), QString(), QString());
  SurfaceCard::fill(this).addWidget(m_title);
}

void SpedConsolidationPanel::render(bool consolidated) {
  m_title->setTitle(consolidated ? u"Ultima consolidacao"_s : u"Aguardando consolidacao"_s);
  m_title->setSubtitle(consolidated ? u"Resumo retornado pelo motor SPED para o modulo atual."_s
                                    : u"Nenhum snapshot real foi retornado pelo motor ainda."_s);
}

SpedWorkspace::SpedWorkspace(AppContext& context, SpedRecordsPreviewModel::Reload reload,
                             QWidget* parent)
    : QWidget(parent), m_context(context), m_reload(std::move(reload)) {
  setObjectName(u"spedWorkspace"_s);
  auto* sides = new SwitchLayout(kSideBySideFrom, 16, this);
  sides->setContentsMargins(0, 0, 0, 0);

  auto* index = new QWidget;
  index->setObjectName(u"spedBlockIndex"_s);
  index->setFixedWidth(kIndexWidth);
  QVBoxLayout& indexColumn = SurfaceCard::fill(index);
  indexColumn.addWidget(new SectionTitle(icon::accountTreeOutlined.toString(),
                                         u"Indice dos blocos"_s,
                                         u"Azul valido, laranja com criticas."_s));
  indexColumn.addStretch(1);
  sides->addWidget(index, 0);

  auto* detail = new QWidget;
  detail->setObjectName(u"spedBlockDetail"_s);
  m_detail = &SurfaceCard::fill(detail);
  m_detail->setSpacing(16);
  m_blockTitle = new SectionTitle(icon::accountTreeOutlined.toString(), QString(), QString());
  m_detail->addWidget(m_blockTitle);
  m_guide = new SectionTitle(icon::accountBalanceWalletOutlined.toString(),
                             u"Gerar apuracao do ICMS no Trelmo ERP"_s, QString());
  m_detail->addWidget(m_guide);
  m_critiques = new SectionTitle(icon::reportProblemOutlined.toString(), QString(), QString());
  m_detail->addWidget(m_critiques);
  sides->addWidget(detail, 1);
}

void SpedWorkspace::render(const SpedBlock& block, const QString& moduleKey,
                           const std::optional<QString>& root) {
  m_blockTitle->setTitle(block.code + u" - "_s + block.name);
  m_blockTitle->setSubtitle(block.description);
  SpedPreviewInputs inputs(block, moduleKey, root);
  if (!m_preview) {
    m_preview = new SpedRecordsPreviewView(m_context, std::move(inputs), m_reload);
    m_detail->insertWidget(1, m_preview);
  } else {
    m_preview->setInputs(std::move(inputs));
  }
  m_guide->setVisible(block.needsIcmsApuracaoGuide());
  m_critiques->setVisible(!block.critiques.isEmpty());
  const bool blocking = block.blockingCritiques() != 0;
  m_critiques->setTitle(blocking ? u"Criticas"_s : u"Avisos"_s);
  m_critiques->setSubtitle(blocking ? u"Pontos que impedem o bloco de ficar pronto."_s
                                    : u"Pontos que nao impedem a geracao do arquivo."_s);
}
