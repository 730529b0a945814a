/*
 * Lays out and paints the band above the body without a QLayout: arrange sets each child's
 * geometry by hand. The bar's width and density decide between one row and two, and the height
 * follows from that choice through heightFor. Whatever can change a child's size, such as new
 * activity values, another theme mode, a theme change or a resize, therefore has to lead back to
 * arrange. Title and subtitle are painted by the bar itself, while two empty child widgets over
 * the same boxes carry the text for readers.
 */
#include "app/shell/top_bar.h"

#include <QPainter>
#include <QResizeEvent>

#include "app/build_config.h"
#include "app/shell/shell_paint.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

namespace {

QMargins barMargins(bool dense) {
  return dense ? QMargins(12, 8, 10, 8) : QMargins(20, 14, 16, 14);
}

}  // namespace

TopBar::TopBar(const ShellActions& actions, QWidget* parent)
    : QWidget(parent),
      m_pill(new BrivexCountdownPill(this)),
      m_theme(new ThemeModeButton(actions.themeModeChanged, this)),
      m_version(new VersionPill(QStringLiteral(TOLVARA_VERSION), actions.versionTap, this)),
      m_settings(new delmora::DIconButton(u"settings_outlined", u"Configurar integracao"_s, this)),
      m_titleNode(new QWidget(this)),
      m_subtitleNode(new QWidget(this)) {
  setObjectName(u"TopBar"_s);
  // The lambdas read the members when asked, so setView needs to announce a change but not install
  // a new look.
  delmora::AccessibleLook heading = delmora::AccessibleLook::text([this] { return m_title; });
  heading.role = QAccessible::Heading;
  delmora::setAccessibleLook(m_titleNode, std::move(heading));
  delmora::setAccessibleLook(m_subtitleNode,
                             delmora::AccessibleLook::text([this] { return m_subtitle; }));
  // The nodes draw nothing and lie over the painted text, so mouse events pass through them to the
  // bar.
  for (QWidget* node : {m_titleNode, m_subtitleNode})
    node->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_settings->setObjectName(u"OpenSettingsButton"_s);
  m_settings->setAction(actions.openSettings);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Comes last because it announces through the title nodes, which need their looks first.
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
  const QSize before = m_pill->sizeHint();
  m_pill->setValues(values);
  // Rearranging is needed just when the pill's wanted size changes; otherwise the other controls
  // keep their places.
  if (m_pill->sizeHint() != before) arrange();
}

void TopBar::setThemeMode(ThemeMode mode) {
  m_theme->setThemeMode(mode);
  // The mode's label changes the button's width, and without a layout nothing else would move its
  // neighbours.
  arrange();
}

bool TopBar::dense() const {
  return shell_paint::isDense(this);
}

int TopBar::titleBlockHeight() const {
  const auto& text = delmora::Theme::of(this).text;
  return QFontMetrics(text.titleLarge.font(900)).height() +
         QFontMetrics(text.bodySmall.font()).height();
}

bool TopBar::oneRowAt(int width) const {
  // A bar 1000 wide gets one row when dense and two otherwise.
  return width >= (dense() ? 920 : 1080);
}

// With a title block of 50 and controls of 36 when not dense, one row needs 14 + 50 + 14 = 78, and
// two rows need 14 + 50 + 10 + 36 + 14 = 124. The margins and row gap must match those in arrange.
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

QSize TopBar::sizeHint() const {
  // Before the bar has a width, 1200 stands in, which gives the one-row height.
  return {width() > 0 ? width() : 1200, heightFor(width() > 0 ? width() : 1200)};
}

bool TopBar::event(QEvent* event) {
  if (event->type() == delmora::ThemeScope::changeEventType()) {
    // A theme change can alter fonts and density, so both the wanted height and the positions are
    // renewed.
    updateGeometry();
    arrange();
  }
  return QWidget::event(event);
}

void TopBar::resizeEvent(QResizeEvent*) {
  arrange();
  // Crossing the row threshold changes the height needed. This asks the parent's layout to read
  // sizeHint again, which uses the new width.
  if (height() != heightFor(width())) updateGeometry();
}

// Places the controls from the bar's own width: right-aligned after the title in one row, or
// under the title, version and settings in two.
void TopBar::arrange() {
  const bool dense = this->dense();
  const QMargins m = barMargins(dense);
  const QRect inner = rect().marginsRemoved(m);
  // Set before anything is placed, because titleBox below chooses its formula by it.
  m_oneRow = oneRowAt(width());
  // Beside the title block the pill may be as tall as the block; under it, it keeps its height.
  m_pill->setRoom(m_oneRow ? titleBlockHeight() : 0);
  const int gap = m_oneRow ? (dense ? 6 : 10) : 10;
  // QRect::right is the last pixel inside, so the edge is one further. In a bar 1200 wide with a
  // right margin of 16, x starts at 1184; a button 36 wide lands at 1148, and the next control
  // ends at 1138 with a gap of 10.
  int x = inner.right() + 1;
  const auto placeRight = [&](QWidget* widget, int top, int rowHeight) {
    const QSize size = widget->sizeHint();
    x -= size.width();
    widget->setGeometry(x, top + (rowHeight - size.height()) / 2, size.width(), size.height());
    x -= gap;
  };
  if (m_oneRow) {
    const int rowHeight = inner.height();
    // Placed from the right edge inwards, so on screen the order is pill, theme, version,
    // settings.
    for (QWidget* widget : {static_cast<QWidget*>(m_settings), static_cast<QWidget*>(m_version),
                            static_cast<QWidget*>(m_theme), static_cast<QWidget*>(m_pill)})
      placeRight(widget, inner.top(), rowHeight);
  } else {
    const int firstRow = std::max(titleBlockHeight(), m_settings->sizeHint().height());
    placeRight(m_settings, inner.top(), firstRow);
    placeRight(m_version, inner.top(), firstRow);
    // The second row starts again from the right edge.
    x = inner.right() + 1;
    const int secondTop = inner.top() + firstRow + (dense ? 6 : 10);
    const int secondRow = inner.bottom() + 1 - secondTop;
    placeRight(m_theme, secondTop, secondRow);
    placeRight(m_pill, secondTop, secondRow);
  }
  // The boxes end where the pill or the version label begins, so those must already be placed.
  m_titleNode->setGeometry(titleBox());
  m_subtitleNode->setGeometry(subtitleBox());
  update();
}

QRect TopBar::titleBox() const {
  const auto& text = delmora::Theme::of(this).text;
  const QMargins m = barMargins(dense());
  const int titleRight =
      m_oneRow ? m_pill->geometry().left() - 12 : m_version->geometry().left() - 10;
  const int titleHeight = QFontMetrics(text.titleLarge.font(900)).height();
  // In one row the two text lines are centred as a block; in two rows they start at the top
  // margin.
  const int blockTop = m_oneRow ? (height() - titleBlockHeight()) / 2 : m.top();
  return {m.left(), blockTop, titleRight - m.left(), titleHeight};
}

QRect TopBar::subtitleBox() const {
  const QRect title = titleBox();
  const int height = QFontMetrics(delmora::Theme::of(this).text.bodySmall.font()).height();
  return {title.left(), title.bottom() + 1, title.width(), height};
}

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
  // Long text is elided to the boxes the reader nodes cover, so what is seen and what is read
  // share one place.
  shell_paint::elidedText(painter, titleBox(), m_title, text.titleLarge.font(900), p.headerText);
  shell_paint::elidedText(painter, subtitleBox(), m_subtitle, text.bodySmall.font(),
                          p.textSecondary);
}
