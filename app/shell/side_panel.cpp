/*
 * Builds the shell's side panel: brand mark, version pill and branch count, navigation buttons,
 * and below them the list of branches or a line saying that there are none yet. The constructor
 * creates the widgets once; later calls only refresh them, setView for the selected button and
 * setBranches for the count, the rows and the choice between list and empty text. Taps leave
 * through the callbacks in the given actions. Colours, fonts and widths are set again by
 * applyDensity on each theme change.
 */
#include "app/shell/side_panel.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include "app/build_config.h"
#include "app/features/common/health_rows.h"
#include "app/shell/branch_mini_tile_delegate.h"
#include "app/shell/model/navigation_items.h"
#include "app/shell/shell_paint.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_view_setup.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// A label whose font and colour follow the theme: `style` picks the text style, `color` the
// palette role.
void styleLabel(QLabel* label, const delmora::TextStyle& style, int weight, const QColor& color) {
  // The font and colour are set once per call, so a label follows the theme only because
  // applyDensity calls this again.
  label->setFont(style.font(weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

// The brand mark at the panel's top, drawn in the bundled font until the maker's image comes.
class BrandMark final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = delmora::Theme::of(this).text.headlineSmall.font(900);
    // The type scales with the mark's height: 78 px gives a font of 32 px, the dense 58 px one of
    // 24.
    font.setPixelSize(int(height() * 0.42));
    const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF box(4, 0, width() - 4, height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, u"delmora"_s);
    // The dot's place depends on the drawn word, so the width is measured with the same font and
    // the dot follows 4 px after it.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(u"delmora"_s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.brand);
    painter.drawEllipse(QRectF(4 + textWidth + 4, height() / 2.0 + font.pixelSize() * 0.18, 8, 8));
  }
};

}  // namespace

SidePanel::SidePanel(const ShellActions& actions, QWidget* parent)
    : QWidget(parent),
      m_brand(new BrandMark(this)),
      m_version(new VersionPill(QStringLiteral(TOLVARA_VERSION), actions.versionTap, this)),
      m_count(new QLabel(this)),
      m_heading(new QLabel(u"FILIAIS"_s, this)),
      m_branches(new HealthRows(this)),
      m_list(new QListView(this)),
      m_empty(new QLabel(u"Aguardando leitura do Trelmo."_s, this)) {
  setObjectName(u"SidePanel"_s);
  m_count->setObjectName(u"BranchCountText"_s);
  m_empty->setObjectName(u"NoBranchesText"_s);
  m_empty->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(0);
  layout->addWidget(m_brand);
  auto* versionRow = new QHBoxLayout;
  versionRow->setSpacing(8);
  versionRow->addWidget(m_version);
  versionRow->addWidget(m_count, 1);
  layout->addLayout(versionRow);
  layout->addSpacing(12);
  auto* divider = new QWidget(this);
  divider->setObjectName(u"SideDivider"_s);
  divider->setFixedHeight(1);
  layout->addWidget(divider);
  layout->addSpacing(12);
  for (const NavigationItem& item : navigationItems()) {
    // The view and the callback are copied into the lambda, which outlives both the loop variable
    // and the `actions` reference. selectView must be set, since the lambda calls it without a
    // test.
    const MonitorView view = item.view;
    auto* button = new NavButton(
        item.icon, item.label.toString(), [select = actions.selectView, view] { select(view); },
        this);
    // Buttons are added in the order of navigationItems(), and setView relies on the two having
    // the same indexes.
    m_nav << button;
    layout->addWidget(button);
  }
  layout->addSpacing(9);
  auto* divider2 = new QWidget(this);
  divider2->setObjectName(u"SideDivider"_s);
  divider2->setFixedHeight(1);
  layout->addWidget(divider2);
  layout->addSpacing(12);
  layout->addWidget(m_heading);
  layout->addSpacing(8);
  m_list->setObjectName(u"SideBranchList"_s);
  m_list->setAccessibleName(u"Filiais"_s);
  m_branches->setToolTip([](const QStringList& texts) { return texts.join(u'\n'); });
  m_list->setModel(m_branches);
  // The list lies on the panel's background, which shows where the tiles paint nothing.
  setUpList(*m_list, {.horizontalBar = Qt::ScrollBarAlwaysOff,
                      .verticalBar = Qt::ScrollBarAsNeeded,
                      .selectionMode = QAbstractItemView::NoSelection,
                      .seeThrough = true});
  m_list->setUniformItemSizes(true);
  m_list->setItemDelegate(new BranchMiniTileDelegate(*m_branches, m_list));
  new ListKeys(*m_list, -1, {});
  layout->addWidget(m_list, 1);
  layout->addWidget(m_empty);
  // While the list is hidden, this spacer takes the spare height and keeps the empty text up under
  // the heading. While the list shows, its stretch of 1 claims that height.
  layout->addStretch(0);
  // This has to follow the creation of the labels and dividers, because it styles those that exist
  // when it runs.
  applyDensity();
  setBranches({}, {});
}

void SidePanel::applyDensity() {
  const bool dense = shell_paint::isDense(this);
  setFixedWidth(dense ? 216 : 236);
  m_brand->setFixedHeight(dense ? 58 : 78);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  styleLabel(m_count, text.bodySmall, 400, p.sidebarText);
  styleLabel(m_empty, text.bodySmall, 400, p.sidebarText);
  styleLabel(m_heading, text.labelSmall, 900, p.sidebarText);
  // Both dividers share one object name, so a single search finds them. A plain QWidget paints its
  // palette's window colour only with autoFillBackground on.
  for (QWidget* divider : findChildren<QWidget*>(u"SideDivider"_s)) {
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, withOpacity(p.sidebarText, 0.16));
    divider->setPalette(palette);
  }
}

bool SidePanel::event(QEvent* event) {
  if (event->type() == delmora::ThemeScope::changeEventType()) applyDensity();
  return QWidget::event(event);
}

void SidePanel::setView(MonitorView view) {
  for (qsizetype i = 0; i < m_nav.size(); ++i)
    m_nav[i]->setSelected(navigationItems()[std::size_t(i)].view == view);
}

void SidePanel::setBranches(const QList<BranchConfig>& branches, const QDateTime& now) {
  m_count->setText(healthyBranchesText(branches));
  QList<HealthRow> rows;
  rows.reserve(branches.size());
  for (const BranchConfig& branch : branches)
    rows.append({branchMiniTileTexts(branch, now), branch.health});
  // The texts were made with `now`, so relative times move on only when this is called again, even
  // if the branches are the same.
  m_branches->setRows(std::move(rows));
  m_list->setVisible(!branches.isEmpty());
  m_empty->setVisible(branches.isEmpty());
}

QList<QWidget*> SidePanel::focusOrder() const {
  // The list is part of the order even while it is hidden for lack of branches.
  QList<QWidget*> order{m_version};
  for (NavButton* button : m_nav) order << button;
  order << m_list;
  return order;
}

QString SidePanel::countText() const {
  return m_count->text();
}

BranchMiniTileShown SidePanel::tileShown(int row) const {
  // The viewport's width leaves out the vertical scroll bar, so the result matches the space a
  // tile really has.
  return branchMiniTileShown(m_branches->row(row).texts, m_list->viewport()->width(), m_list);
}

bool SidePanel::showsEmptyBranchText() const {
  // isHidden() tells the label's own setting, so the answer is right even before the panel is on
  // screen, when isVisible() would be false.
  return !m_empty->isHidden();
}

void SidePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient shade(0, 0, 0, height());
  // The alphas become 5 at the top and 40 at the bottom out of 255, a light shade laid over
  // whatever is painted behind the panel.
  shade.setColorAt(0, QColor(0, 0, 0, int(0.02 * 255)));
  shade.setColorAt(1, QColor(0, 0, 0, int(0.16 * 255)));
  painter.fillRect(rect(), shade);
}
