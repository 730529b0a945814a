/*
 * Lists the branches' forms in one card, under a refresh button and a warning about missing keys,
 * and makes the costly tiles only for forms near the visible part of the page. A render matches
 * the forms to the incoming branches by id, then passes each form its own values. Showing,
 * scrolling, resizing and new layouts all lead to the same check, which compares the placed forms
 * with the visible area. Forms without a tile take their height from a hidden sample tile, so the
 * column has nearly its final length from the start.
 */
#include "app/features/settings/view/branches_card.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/settings/view/settings_banners.h"
#include "app/features/settings/view/settings_card_parts.h"
#include "app/widgets/expandable_card.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::DButtonVariant;
namespace icon = delmora::icon;

namespace {

// The column of the forms, saying when its layout has placed them again.
class FormsHolder final : public QWidget {
 public:
  explicit FormsHolder(std::function<void()> placed) : m_placed(std::move(placed)) {}

 protected:
  bool event(QEvent* event) override {
    // The layout has seen the event first: the forms stand where they are shown.
    const bool handled = QWidget::event(event);
    // A resize or a layout request can bring other forms into sight without any scrolling.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) m_placed();
    return handled;
  }

 private:
  std::function<void()> m_placed;
};

}  // namespace

BranchesCard::BranchesCard(BranchesCardActions actions, BranchTexts texts, QWidget* parent)
    : QWidget(parent), m_formActions(std::move(actions.form)), m_texts(std::move(texts)) {
  setObjectName(u"BranchesCard"_s);
  setAccessibleName(u"Chaves por filial"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(0);
  auto* header = new QWidget;
  auto* wrap = new WrapLayout(12, 10, header);
  wrap->setContentsMargins(0, 0, 0, 0);
  wrap->setRowAlignment(Qt::AlignVCenter);
  wrap->addWidget(new SectionTitle(icon::keyOutlined.toString(), u"Chaves por filial"_s,
                                   u"Cada CNPJ pode usar uma chave propria da Brivex."_s));
  m_refresh =
      settingsButton(icon::syncOutlined, u"Atualizar dados das filiais"_s, DButtonVariant::Outlined,
                     std::move(actions.refreshBranches), u"refreshBranchDataButton"_s);
  wrap->addWidget(m_refresh);
  column.addWidget(header);
  column.addSpacing(14);

  m_empty = new InlineEmptyState(
      icon::keyOutlined.toString(),
      u"Nenhuma filial carregada. Depois que o Trelmo estiver conectado, as empresas reais aparecerao aqui."_s);
  column.addWidget(m_empty);
  m_banner = new BrivexCredentialBanner(u"Chave Brivex pendente"_s, QString());
  column.addWidget(m_banner);
  // The gap is a widget and not layout spacing, so it can be hidden together with the banner.
  m_bannerGap = new QWidget;
  m_bannerGap->setFixedHeight(12);
  column.addWidget(m_bannerGap);
  m_formsHolder = new FormsHolder([this] { makeTilesInSight(); });
  m_formsColumn = new QVBoxLayout(m_formsHolder);
  m_formsColumn->setContentsMargins(0, 0, 0, 0);
  m_formsColumn->setSpacing(12);
  column.addWidget(m_formsHolder);
  // Never shown: the closed tile the forms without their own are as high as.
  m_ruler = new ExpandableCard(
      branchTileSpec(u"Filial"_s, u"Monitorando"_s, new StatusDot(HealthState::Healthy)), this);
  m_ruler->hide();
}

int BranchesCard::closedTileHeight() const {
  // Measured anew on each call, so the height follows the sample's current size hint. The hint
  // does not need the sample to be shown.
  return m_ruler->sizeHint().height();
}

void BranchesCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QScrollArea* page = nullptr;
  for (QWidget* w = parentWidget(); w && !page; w = w->parentWidget())
    page = qobject_cast<QScrollArea*>(w);
  // The nearest scroll area above the card is the page. The comparison keeps repeated shows on the
  // same page from installing the filters again.
  if (page && page->widget() && page->widget() != m_watchedPage) {
    // A scroll moves the page's content; a resize of its viewport changes how much shows.
    m_watchedPage = page->widget();
    m_watchedPage->installEventFilter(this);
    page->viewport()->installEventFilter(this);
  }
  makeTilesInSight();
}

bool BranchesCard::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed; the base class decides the result, so the page still receives it.
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) makeTilesInSight();
  return QWidget::eventFilter(watched, event);
}

void BranchesCard::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The card can also move inside the page, for instance when something above it grows, and no
  // scroll event tells of that.
  makeTilesInSight();
}

// Making a tile asks for a new layout, which leads back here through the holder. That ends by
// itself, because a form that has its tile is skipped.
void BranchesCard::makeTilesInSight() {
  // Nothing is in sight while the card is hidden; showEvent() runs the check again.
  if (!isVisible()) return;
  // The watched page's parent is the scroll area's viewport. Without a scroll area, the whole
  // window counts as the visible part.
  QWidget* viewport = m_watchedPage ? m_watchedPage->parentWidget() : window();
  // What the page shows, in the column's coordinates, and half a screen more each way.
  QRect sight(m_formsHolder->mapFrom(viewport, QPoint(0, 0)), viewport->size());
  // With a viewport 800 high whose top stands at 1000 in the column, the area from 1000 to 1800
  // becomes 600 to 2200.
  sight.adjust(0, -sight.height() / 2, 0, sight.height() / 2);
  // A form the layout has not placed yet stands nowhere.
  for (BranchConfigForm* form : m_forms)
    if (!form->hasTile() && form->testAttribute(Qt::WA_Moved) && form->geometry().intersects(sight))
      form->tile();
}

// Null for a branch that has no form, which render() takes as the sign to make one.
BranchConfigForm* BranchesCard::form(const QString& branchId) const {
  for (BranchConfigForm* form : m_forms)
    if (form->branchId() == branchId) return form;
  return nullptr;
}

void BranchesCard::render(const BranchesCardInput& input) {
  const QList<BranchConfig>& branches = input.branches;
  const bool validating = input.validatingTrelmo;
  const bool refreshing = input.refreshingBranches;
  renderSettingsButton(*m_refresh, refreshing, u"Atualizar dados das filiais"_s,
                       u"Atualizando filiais"_s, !validating && !refreshing);
  m_empty->setVisible(branches.isEmpty());
  const QList<BranchConfig> withoutKey = monitoredBranchesWithoutKey(branches);
  const bool warn = !branches.isEmpty() && !withoutKey.isEmpty();
  m_banner->setVisible(warn);
  m_bannerGap->setVisible(warn);
  if (warn) m_banner->setMessage(missingKeysBannerMessage(withoutKey));

  QList<QString> ids;
  for (const BranchConfig& branch : branches) ids << branch.id;
  // The order counts as well as the ids, so a mere reordering also passes through here. From A, B,
  // C to C, B, D, the forms of C and B are kept, D gets a new one and A's goes.
  if (ids != m_formIds) {
    // Forms of branches still listed keep their state; the others go.
    QList<BranchConfigForm*> kept;
    for (const BranchConfig& branch : branches) {
      BranchConfigForm* existing = form(branch.id);
      if (!existing)
        existing = new BranchConfigForm(m_formActions, m_texts, branch,
                                        [this] { return closedTileHeight(); });
      kept.append(existing);
    }
    for (BranchConfigForm* old : m_forms)
      if (!kept.contains(old)) {
        // Hidden at once, because the deletion waits for the event loop and the old form would
        // otherwise stay in the column until then.
        old->hide();
        old->deleteLater();
      }
    // All are taken out before being added back, which puts them in the new order. Removing a
    // widget from a layout neither deletes it nor changes its parent, and does nothing for a new
    // form.
    for (BranchConfigForm* f : kept) m_formsColumn->removeWidget(f);
    for (BranchConfigForm* f : kept) m_formsColumn->addWidget(f);
    m_forms = kept;
    m_formIds = ids;
  }
  // The forms stand in the order of the branches here, so one index serves both lists.
  for (int i = 0; i < branches.size(); ++i)
    m_forms[i]->render(branches[i], certificateOf(input.certificates, branches[i].id),
                       input.certificateBusyIds.contains(branches[i].id),
                       input.unsavedIds.contains(branches[i].id));
}
