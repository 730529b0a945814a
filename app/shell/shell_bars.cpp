/*
 * Implements the shell's header band, its side column and its compact navigation bar. User input
 * leaves through the callbacks given at construction, and the owner answers with setView, which is
 * where the bars here update the title or the marked item. TopBar places its children by hand from
 * its width, SidePanel uses layouts and rebuilds its branch tiles on each update, and
 * CompactNavigationBar paints its items itself and works out the hit item from the pointer
 * position. TopBar and SidePanel measure again when the theme scope changes, because fonts and
 * density decide their sizes.
 */
#include "app/shell/shell_bars.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/build_config.h"
#include "app/shell/model/navigation_items.h"
#include "app/shell/shell_paint.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// A label whose font and colour follow the theme: `style` picks the text style, `color` the
// palette role.
void styleLabel(QLabel* label, const delmora::TextStyle& style, int weight, const QColor& color) {
  // The font and the colour are copied into the label, so they do not change with the theme on
  // their own; applyDensity calls this again after a theme change. The other palette roles are
  // kept.
  label->setFont(style.font(weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

// ---- top bar

TopBar::TopBar(const ShellActions& actions, QWidget* parent)
    : QWidget(parent),
      m_pill(new BrivexCountdownPill(this)),
      m_theme(new ThemeModeButton(actions.themeModeChanged, this)),
      m_version(new VersionPill(QStringLiteral(TOLVARA_VERSION), actions.versionTap, this)),
      m_settings(new delmora::DIconButton(u"settings_outlined", u"Configurar integracao"_s, this)),
      m_titleNode(new QWidget(this)),
      m_subtitleNode(new QWidget(this)) {
  setObjectName(u"TopBar"_s);
  // The lambdas read the members when a reader asks, so setView needs only to replace the strings
  // and announce the change.
  delmora::AccessibleLook heading = delmora::AccessibleLook::text([this] { return m_title; });
  heading.role = QAccessible::Heading;
  delmora::setAccessibleLook(m_titleNode, std::move(heading));
  delmora::setAccessibleLook(m_subtitleNode,
                             delmora::AccessibleLook::text([this] { return m_subtitle; }));
  // The two nodes lie over the painted text for readers alone, so mouse events have to pass
  // through them to the bar.
  for (QWidget* node : {m_titleNode, m_subtitleNode})
    node->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_settings->setObjectName(u"OpenSettingsButton"_s);
  m_settings->setAction(actions.openSettings);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Gives the bar a title before the owner's first setView. It comes after the nodes are set up
  // because setView announces the new names on them.
  setView(MonitorView::Products);
}

void TopBar::setView(MonitorView view) {
  m_title = viewTitle(view);
  m_subtitle = viewSubtitle(view);
  update();
  delmora::announceNameChange(m_titleNode);
  delmora::announceNameChange(m_subtitleNode);
}

void TopBar::setActivity(const ActivityValues& values) {
  // New values often leave the pill's size alone, so the controls are placed again only when its
  // size hint differs from the one before.
  const QSize before = m_pill->sizeHint();
  m_pill->setValues(values);
  if (m_pill->sizeHint() != before) arrange();
}

void TopBar::setThemeMode(ThemeMode mode) {
  m_theme->setThemeMode(mode);
  arrange();
}

bool TopBar::dense() const {
  return shell_paint::isDense(this);
}

// The order is left, top, right, bottom. heightFor, arrange and titleBox all take their margins
// from here, so that the measured height and the placed content agree.
QMargins barMargins(bool dense) {
  return dense ? QMargins(12, 8, 10, 8) : QMargins(20, 14, 16, 14);
}

int TopBar::titleBlockHeight() const {
  const auto& text = delmora::Theme::of(this).text;
  return QFontMetrics(text.titleLarge.font(900)).height() +
         QFontMetrics(text.bodySmall.font()).height();
}

// A bar 1000 wide has one row when dense and two otherwise.
bool TopBar::oneRowAt(int width) const {
  return width >= (dense() ? 920 : 1080);
}

// Has to mirror the rows that arrange lays out. With a title block of 40 and controls of 36, the
// roomy theme gives 14 + 40 + 14 = 68 in one row and 14 + 40 + 10 + 36 + 14 = 114 in two.
int TopBar::heightFor(int width) const {
  const QMargins m = barMargins(dense());
  const bool oneRow = oneRowAt(width);
  const int titleBlock = titleBlockHeight();
  const int controls = std::max(
      {m_pill->sizeHint().height(), m_theme->sizeHint().height(), m_settings->sizeHint().height()});
  if (oneRow) return m.top() + std::max(titleBlock, controls) + m.bottom();
  return m.top() + std::max(titleBlock, m_settings->sizeHint().height()) + (dense() ? 6 : 10) +
         controls + m.bottom();
}

// The height depends on the present width. A bar with no width yet is measured as if 1200 wide,
// which means one row in both densities.
QSize TopBar::sizeHint() const {
  return {width() > 0 ? width() : 1200, heightFor(width() > 0 ? width() : 1200)};
}

bool TopBar::event(QEvent* event) {
  if (event->type() == delmora::ThemeScope::changeEventType()) {
    // The parent layout is told that the hint may have changed, but if the size stays the same no
    // resize follows, so the controls are also placed right away.
    updateGeometry();
    arrange();
  }
  return QWidget::event(event);
}

void TopBar::resizeEvent(QResizeEvent*) {
  arrange();
  // Crossing the one-row limit changes the needed height, and the layout learns of it only by
  // being told. The comparison ends the requests once the height fits.
  if (height() != heightFor(width())) updateGeometry();
}

// Places the controls from the bar's own width: right-aligned after the title in one row, or
// under the title, version and settings in two.
void TopBar::arrange() {
  const bool dense = this->dense();
  const QMargins m = barMargins(dense);
  const QRect inner = rect().marginsRemoved(m);
  // Set before anything is placed, because titleBox, called at the end, reads it to choose the
  // title's right limit.
  m_oneRow = oneRowAt(width());
  // Beside the title block the pill may be as tall as the block; under it, it keeps its height.
  m_pill->setRoom(m_oneRow ? titleBlockHeight() : 0);
  const int gap = m_oneRow ? (dense ? 6 : 10) : 10;
  // QRect::right() is the last column inside the rectangle, so one is added to get the edge. `x`
  // is that edge for the next control: in a roomy bar 1200 wide it starts at 1184, and a control
  // 40 wide lands at 1144 and leaves 1134 for its neighbour.
  int x = inner.right() + 1;
  const auto placeRight = [&](QWidget* widget, int top, int rowHeight) {
    const QSize size = widget->sizeHint();
    x -= size.width();
    widget->setGeometry(x, top + (rowHeight - size.height()) / 2, size.width(), size.height());
    x -= gap;
  };
  if (m_oneRow) {
    const int rowHeight = inner.height();
    // Placed from the right inwards, so the list runs against the reading order: on screen it is
    // pill, theme, version, settings.
    for (QWidget* widget : {static_cast<QWidget*>(m_settings), static_cast<QWidget*>(m_version),
                            static_cast<QWidget*>(m_theme), static_cast<QWidget*>(m_pill)})
      placeRight(widget, inner.top(), rowHeight);
  } else {
    const int firstRow = std::max(titleBlockHeight(), m_settings->sizeHint().height());
    placeRight(m_settings, inner.top(), firstRow);
    placeRight(m_version, inner.top(), firstRow);
    // The second row starts again at the right edge; without this its controls would continue to
    // the left of the version label.
    x = inner.right() + 1;
    const int secondTop = inner.top() + firstRow + (dense ? 6 : 10);
    const int secondRow = inner.bottom() + 1 - secondTop;
    placeRight(m_theme, secondTop, secondRow);
    placeRight(m_pill, secondTop, secondRow);
  }
  // The text boxes come last, since they end where the pill or the version label has just been
  // put.
  m_titleNode->setGeometry(titleBox());
  m_subtitleNode->setGeometry(subtitleBox());
  update();
}

// Valid only after arrange, as it reads the geometry of placed controls. In one row the title and
// subtitle are centred as a block, so a height of 68 and a block of 40 start at 14; in two rows
// the block starts at the top margin.
QRect TopBar::titleBox() const {
  const auto& text = delmora::Theme::of(this).text;
  const QMargins m = barMargins(dense());
  const int titleRight =
      m_oneRow ? m_pill->geometry().left() - 12 : m_version->geometry().left() - 10;
  const int titleHeight = QFontMetrics(text.titleLarge.font(900)).height();
  const int blockTop = m_oneRow ? (height() - titleBlockHeight()) / 2 : m.top();
  return {m.left(), blockTop, titleRight - m.left(), titleHeight};
}

QRect TopBar::subtitleBox() const {
  const QRect title = titleBox();
  const int height = QFontMetrics(delmora::Theme::of(this).text.bodySmall.font()).height();
  return {title.left(), title.bottom() + 1, title.width(), height};
}

// The countdown pill is left out of the order in both arrangements.
QList<QWidget*> TopBar::focusOrder() const {
  // From the width, not the last arrangement: a hidden bar is arranged only once it shows.
  if (oneRowAt(width())) return {m_theme, m_version, m_settings};
  return {m_version, m_settings, m_theme};
}

void TopBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  painter.fillRect(rect(), p.headerGradient.over(rect()));
  const auto& text = delmora::Theme::of(this).text;
  // The text is painted into the same boxes that arrange gives the reader nodes, which keeps what
  // is heard and what is seen in one place.
  shell_paint::elidedText(painter, titleBox(), m_title, text.titleLarge.font(900), p.headerText);
  shell_paint::elidedText(painter, subtitleBox(), m_subtitle, text.bodySmall.font(),
                          p.textSecondary);
}

// ---- side panel

namespace {

// The brand mark at the panel's top, drawn in the bundled font until the maker's image comes.
class BrandMark final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = delmora::Theme::of(this).text.headlineSmall.font(900);
    // The lettering scales with the height that applyDensity sets: 78 gives 32 pixels and 58 gives
    // 24, both rounded down.
    font.setPixelSize(int(height() * 0.42));
    const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF box(4, 0, width() - 4, height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, u"delmora"_s);
    // The dot is placed from the measured text width, 4 after the word, so it follows the word
    // when the font size changes.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(u"delmora"_s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.brand);
    painter.drawEllipse(QRectF(4 + textWidth + 4, height() / 2.0 + font.pixelSize() * 0.18, 8, 8));
  }
};

}  // namespace

// m_tileLayout is built on m_tileHost, so the host must stay declared before it in the class. The
// host starts without a parent and is owned by the scroll area from setWidget on.
SidePanel::SidePanel(const ShellActions& actions, QWidget* parent)
    : QWidget(parent),
      m_brand(new BrandMark(this)),
      m_version(new VersionPill(QStringLiteral(TOLVARA_VERSION), actions.versionTap, this)),
      m_count(new QLabel(this)),
      m_heading(new QLabel(u"FILIAIS"_s, this)),
      m_scroll(new QScrollArea(this)),
      m_tileHost(new QWidget),
      m_tileLayout(new QVBoxLayout(m_tileHost)),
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
    const MonitorView view = item.view;
    // The button keeps its own copy of the callback, so `actions` may go away after construction.
    // The copy is called without a test for emptiness, so selectView has to be set by then.
    auto* button = new NavButton(
        item.icon, item.label.toString(), [select = actions.selectView, view] { select(view); },
        this);
    // Buttons are kept in the order of navigationItems(), and setView relies on that to pair them
    // by index.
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
  m_scroll->setFrameShape(QFrame::NoFrame);
  // The tiles take the focus themselves; the list scrolls to the focused one.
  m_scroll->setFocusPolicy(Qt::NoFocus);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list lies on the panel's background: nothing under it is filled.
  for (QWidget* layer : {static_cast<QWidget*>(m_scroll), m_scroll->viewport(), m_tileHost}) {
    layer->setAutoFillBackground(false);
    layer->setAttribute(Qt::WA_TranslucentBackground);
    QPalette clear = layer->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    layer->setPalette(clear);
  }
  m_tileLayout->setContentsMargins(0, 0, 0, 0);
  m_tileLayout->setSpacing(0);
  // This stretch stays the last entry, and setBranches inserts the tiles before it, so a short
  // list is packed at the top.
  m_tileLayout->addStretch(1);
  m_scroll->setWidget(m_tileHost);
  layout->addWidget(m_scroll, 1);
  layout->addWidget(m_empty);
  layout->addStretch(0);
  // Runs after both dividers exist, because it finds them by object name to colour them. The empty
  // branch list that follows puts the panel in its waiting state until real branches arrive.
  applyDensity();
  setBranches({}, {});
}

// Sets everything that depends on the theme, sizes as well as fonts and colours, and so runs both
// at construction and at each theme change.
void SidePanel::applyDensity() {
  const bool dense = shell_paint::isDense(this);
  setFixedWidth(dense ? 216 : 236);
  m_brand->setFixedHeight(dense ? 58 : 78);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  styleLabel(m_count, text.bodySmall, 400, p.sidebarText);
  styleLabel(m_empty, text.bodySmall, 400, p.sidebarText);
  styleLabel(m_heading, text.labelSmall, 900, p.sidebarText);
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

// A view that has no navigation item leaves all buttons unselected.
void SidePanel::setView(MonitorView view) {
  for (qsizetype i = 0; i < m_nav.size(); ++i)
    m_nav[i]->setSelected(navigationItems()[std::size_t(i)].view == view);
}

// Replaces all tiles rather than updating them, so pointers obtained earlier from tiles() or
// focusOrder() are no longer valid after this call.
void SidePanel::setBranches(const QList<BranchConfig>& branches, const QDateTime& now) {
  m_count->setText(healthyBranchesText(branches));
  for (BranchMiniTile* tile : tiles()) {
    m_tileLayout->removeWidget(tile);
    // Deleted at once, not later: tiles() looks up the host's children and would still find tiles
    // waiting for deletion. The loop runs over a list of its own, which the deletion does not
    // alter.
    delete tile;
  }
  for (qsizetype i = 0; i < branches.size(); ++i)
    m_tileLayout->insertWidget(int(i), new BranchMiniTile(branches[i], now, m_tileHost));
  m_scroll->setVisible(!branches.isEmpty());
  m_empty->setVisible(branches.isEmpty());
}

QList<QWidget*> SidePanel::focusOrder() const {
  QList<QWidget*> order{m_version};
  for (NavButton* button : m_nav) order << button;
  for (BranchMiniTile* tile : tiles()) order << tile;
  return order;
}

QString SidePanel::countText() const {
  return m_count->text();
}

// The host's children are the one record of the tiles, so there is no separate list to keep in
// step. They follow the branch order because setBranches creates them in that order.
QList<BranchMiniTile*> SidePanel::tiles() const {
  return m_tileHost->findChildren<BranchMiniTile*>(Qt::FindDirectChildrenOnly);
}

// Asks for the label's own hidden flag, since isVisible() would also be false while the panel or
// its window is not shown.
bool SidePanel::showsEmptyBranchText() const {
  return !m_empty->isHidden();
}

void SidePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient shade(0, 0, 0, height());
  // Black with an alpha of 5 at the top and 40 at the bottom, so the background beneath shows
  // through and darkens downwards.
  shade.setColorAt(0, QColor(0, 0, 0, int(0.02 * 255)));
  shade.setColorAt(1, QColor(0, 0, 0, int(0.16 * 255)));
  painter.fillRect(rect(), shade);
}

// ---- compact navigation bar

CompactNavigationBar::CompactNavigationBar(std::function<void(MonitorView)> selectView,
                                           QWidget* parent)
    : QWidget(parent), m_selectView(std::move(selectView)) {
  setObjectName(u"CompactNavigationBar"_s);
  setFixedHeight(64);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Gives the bar an accessible name before it is first focused.
  focusItem(0);
  // Each painted item is read as a button named by its label.
  delmora::setAccessibleLook(
      this, delmora::AccessibleLook::itemBar(
                [this] {
                  // The slots are computed as in paintEvent, and both must divide the width alike,
                  // or a reader would point beside the painted items.
                  QList<delmora::AccessibleItem> items;
                  const auto& navigation = navigationItems();
                  const qreal slot = width() / qreal(navigation.size());
                  for (std::size_t i = 0; i < navigation.size(); ++i)
                    items.append({navigation[i].label.toString(),
                                  QRectF(i * slot, 0, slot, height()).toAlignedRect(),
                                  int(i) == m_selected, int(i) == m_focused});
                  return items;
                },
                [this](int index) { choose(index); },
                [this](int index) {
                  // The focus comes first because focusInEvent moves to the selected item for this
                  // reason; the requested index set afterwards then wins.
                  setFocus(Qt::OtherFocusReason);
                  focusItem(index);
                }));
}

void CompactNavigationBar::setView(MonitorView view) {
  m_selected = navigationIndex(view);
  update();
}

std::optional<int> CompactNavigationBar::focusedIndex() const {
  if (!hasFocus()) return std::nullopt;
  return m_focused;
}

// Clamping makes the arrow keys stop at the ends: Left on item 0 asks for -1 and stays on 0. The
// accessible name of the whole bar follows the focused item.
void CompactNavigationBar::focusItem(int index) {
  m_focused = std::clamp(index, 0, int(navigationItems().size()) - 1);
  setAccessibleName(navigationItems()[std::size_t(m_focused)].label.toString());
  update();
}

// Reports the choice without marking it; the mark moves when the owner calls setView. An index
// outside the items is ignored, which mouseReleaseEvent relies on past the right edge.
void CompactNavigationBar::choose(int index) {
  const auto& items = navigationItems();
  if (index >= 0 && index < int(items.size()) && m_selectView)
    m_selectView(items[std::size_t(index)].view);
}

// Entered forwards at the first item, backwards at the last, otherwise at the selected one.
void CompactNavigationBar::focusInEvent(QFocusEvent* event) {
  const int last = int(navigationItems().size()) - 1;
  if (event->reason() == Qt::TabFocusReason)
    focusItem(0);
  else if (event->reason() == Qt::BacktabFocusReason)
    focusItem(last);
  else
    focusItem(m_selected.value_or(0));
  QWidget::focusInEvent(event);
}

// Tab walks the items before it leaves the bar.
bool CompactNavigationBar::focusNextPrevChild(bool next) {
  // Returning true keeps the focus in the bar. Shift+Tab on item 0 gives -1, and Tab on the last
  // item gives the item count; both fall through to QWidget, which moves on to another widget.
  const int target = m_focused + (next ? 1 : -1);
  if (hasFocus() && target >= 0 && target < int(navigationItems().size())) {
    focusItem(target);
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

void CompactNavigationBar::keyPressEvent(QKeyEvent* event) {
  if (shell_paint::isActivationKey(event)) return choose(m_focused);
  if (event->key() == Qt::Key_Left) return focusItem(m_focused - 1);
  if (event->key() == Qt::Key_Right) return focusItem(m_focused + 1);
  // Keys the bar does not use go to the base class, which lets them reach the parent.
  QWidget::keyPressEvent(event);
}

void CompactNavigationBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const delmora::Theme& theme = delmora::Theme::of(this);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto style = theme.navigationBar.value_or(
      delmora::NavigationBarStyle{p.surface, p.navigationSelected, p.textPrimary, 12});
  painter.fillRect(rect(), style.background);
  const auto& items = navigationItems();
  const qreal slot = width() / qreal(items.size());
  QFont font = theme.text.labelMedium.font();
  font.setPixelSize(int(style.labelSize) - 1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Before the first setView m_selected is empty and equals no index, so no item is marked.
    const bool selected = int(i) == m_selected;
    const QRectF cell(i * slot, 0, slot, height());
    const QRectF indicator(cell.center().x() - 24, 8, 48, 26);
    if (selected) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withOpacity(p.brand, 0.22));
      painter.drawRoundedRect(indicator, 13, 13);
    }
    const QColor color = selected ? p.brand : p.textSecondary;
    // The icon of 20 is centred on the indicator, from 11 to 31 in the bar's height of 64, which
    // leaves the label its band from 38 to 58.
    painter.drawPixmap(QPointF(indicator.center().x() - 10, indicator.center().y() - 10),
                       delmora::Icons::pixmap(selected ? items[i].selectedIcon : items[i].icon, 20,
                                              color, devicePixelRatioF()));
    shell_paint::elidedText(painter, QRectF(cell.left() + 2, 38, cell.width() - 4, 20),
                            items[i].label.toString(), font,
                            selected ? p.textPrimary : p.textSecondary, Qt::AlignHCenter);
    if (hasFocus() && int(i) == m_focused)
      shell_paint::focusRing(painter, cell.adjusted(1, 3, -1, -3), 8, p.brand);
  }
}

void CompactNavigationBar::mouseReleaseEvent(QMouseEvent* event) {
  // The width test also guards the division below.
  if (event->button() != Qt::LeftButton || width() <= 0) return;
  // Scales the position to an item index and drops the fraction: with nine items on a width of
  // 630, x = 150 gives 2.14 and so item 2, whose slot runs from 140 to 210.
  choose(int(event->position().x() * navigationItems().size() / width()));
}
