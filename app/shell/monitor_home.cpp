#include "app/shell/monitor_home.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>

#include "app/platform/clock.h"
#include "app/shell/developer_signature.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// The content panel: the palette's background with a rounded top-left corner on the desktop.
class ContentPanel final : public QWidget {
 public:
  using QWidget::QWidget;
  qreal radius = 28;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), DelmoraThemeContext::delmora(this).background);
  }
  void resizeEvent(QResizeEvent*) override {
    if (radius <= 0) {
      clearMask();
      return;
    }
    QPainterPath shape;
    shape.moveTo(0, height());
    shape.lineTo(0, radius);
    shape.arcTo(QRectF(0, 0, 2 * radius, 2 * radius), 180, -90);
    shape.lineTo(width(), 0);
    shape.lineTo(width(), height());
    shape.closeSubpath();
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
};

QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  return line;
}

}  // namespace

MonitorHome::MonitorHome(IntegrationMonitorState& state, const Clock& clock, ThemeMode themeMode,
                         std::function<void(ThemeMode)> onThemeModeChanged, ScreenFactory factory,
                         QWidget* parent)
    : QWidget(parent), m_state(state), m_clock(clock) {
  setObjectName(u"MonitorHome"_s);
  IntegrationMonitorState* s = &state;
  const ShellActions actions{[s](MonitorView view) { s->navigation().selectView(view); },
                             [s] { s->navigation().selectView(MonitorView::Settings); },
                             [s] { s->navigation().handleVersionTap(); },
                             std::move(onThemeModeChanged)};
  m_sidePanel = new SidePanel(actions, this);
  auto* content = new ContentPanel(this);
  m_content = content;
  m_topBar = new TopBar(actions, m_content);
  m_divider = divider(m_content);
  m_compactNav = new CompactNavigationBar(actions.selectView, m_content);
  m_navDivider = divider(m_content);
  m_body = new BodyHost(state, std::move(factory), m_content);
  m_signature = new DeveloperSignature(m_content);
  m_topBar->setThemeMode(themeMode);
  connect(&state.navigation(), &StatePart::changed, this, &MonitorHome::showView);
  connect(&state.branchDirectory(), &StatePart::changed, this, &MonitorHome::showBranches);
  // The 1 s ticks repaint the pill only.
  connect(&state.activity(), &StatePart::changed, this, &MonitorHome::showActivity);
  applyDensity(true);
  showView();
  showBranches();
  showActivity();
}

void MonitorHome::setThemeMode(ThemeMode mode) {
  m_topBar->setThemeMode(mode);
}

void MonitorHome::showView() {
  const MonitorView view = m_state.navigation().currentView();
  m_topBar->setView(view);
  m_sidePanel->setView(view);
  m_compactNav->setView(view);
}

void MonitorHome::showBranches() {
  m_sidePanel->setBranches(m_state.branchDirectory().branches(), m_clock.now());
  orderFocus();
}

// Tab goes through the shell in reading order: the side panel, the top bar, the compact
// navigation, then the body, whose screen keeps its own order. Hidden parts are passed over.
void MonitorHome::orderFocus() {
  QList<QWidget*> chain = m_sidePanel->focusOrder() + m_topBar->focusOrder();
  chain << m_compactNav;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// A control reached with the keyboard is scrolled into sight wherever it lies in the shell.
bool MonitorHome::focusNextPrevChild(bool next) {
  const bool moved = QWidget::focusNextPrevChild(next);
  QWidget* focused = QApplication::focusWidget();
  for (QWidget* at = focused; at && at != this; at = at->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(at)) scroll->ensureWidgetVisible(focused, 8, 8);
  return moved;
}

void MonitorHome::showActivity() {
  const BrivexActivity& activity = m_state.activity();
  m_topBar->setActivity({activity.returnCheckRemaining(), activity.activityTitle(),
                         activity.activityMessage(), activity.activityElapsed(),
                         activity.activityRunning(), activity.activityWaiting()});
}

bool MonitorHome::event(QEvent* event) {
  // The window's theme changed, or the shell joined another window.
  const bool windowTheme = event->type() == delmora::ThemeScope::changeEventType() ||
                           event->type() == QEvent::ParentChange;
  if (windowTheme && !m_applyingTheme && parentWidget()) {
    applyDensity(true);
    arrange();
  }
  return QWidget::event(event);
}

void MonitorHome::resizeEvent(QResizeEvent*) {
  applyDensity(false);
  arrange();
}

// The shell draws under the dense theme on small windows, else under the window's own. It takes
// that theme again only when the density or the window's theme changed: each time is a walk
// over every widget of the shell, and a resize that changes neither needs none.
void MonitorHome::applyDensity(bool windowThemeChanged) {
  const QSize size = window()->size();
  const bool dense = isDenseViewport(size);
  m_kind = shellFor(size);
  const delmora::Theme& base = delmora::Theme::of(parentWidget());
  delmora::Theme theme = dense ? denseViewportTheme(base) : base;
  m_applyingTheme = true;
  if (delmora::ThemeScope* scope = delmora::ThemeScope::on(this)) {
    if (windowThemeChanged || dense != m_dense) scope->setTheme(std::move(theme));
  } else {
    delmora::ThemeScope::install(*this, std::move(theme));
  }
  m_applyingTheme = false;
  m_dense = dense;
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  for (QWidget* line : {m_divider, m_navDivider}) {
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, p.border);
    line->setPalette(palette);
  }
}

QRect MonitorHome::contentRect() const {
  if (m_kind == ShellKind::Compact) return rect();
  const int left = m_sidePanel->width();
  const int top = m_dense ? 18 : 50;
  return QRect(left, top, width() - left, height() - top);
}

void MonitorHome::arrange() {
  const bool desktop = m_kind == ShellKind::Desktop;
  m_sidePanel->setVisible(desktop);
  m_compactNav->setVisible(!desktop);
  m_navDivider->setVisible(!desktop);
  if (desktop) m_sidePanel->setGeometry(0, 0, m_sidePanel->width(), height());
  static_cast<ContentPanel*>(m_content)->radius = desktop ? (m_dense ? 16 : 28) : 0;
  m_content->setGeometry(contentRect());
  const int w = m_content->width();
  // The bar's height depends on its width (one row or two): place it, then ask again.
  m_topBar->setGeometry(0, 0, w, m_topBar->sizeHint().height());
  m_topBar->setGeometry(0, 0, w, m_topBar->sizeHint().height());
  int y = m_topBar->height();
  if (desktop) {
    m_divider->setGeometry(0, y, w, 1);
    y += 1;
  } else {
    m_compactNav->setGeometry(0, y, w, m_compactNav->height());
    y += m_compactNav->height();
    m_navDivider->setGeometry(0, y, w, 1);
    y += 1;
  }
  m_divider->setVisible(desktop);
  // The signature takes a strip of its own below the body, so it never covers a control.
  const QSize signature = m_signature->sizeHint();
  const int right = desktop ? 18 : 12, bottom = desktop ? 8 : 6, above = 4;
  const int strip = above + signature.height() + bottom;
  m_body->setGeometry(0, y, w, m_content->height() - y - strip);
  m_signature->setGeometry(w - right - signature.width(),
                           m_content->height() - bottom - signature.height(), signature.width(),
                           signature.height());
  orderFocus();
  // Resizing the content panel re-cuts its corner.
  QResizeEvent resized(m_content->size(), m_content->size());
  QCoreApplication::sendEvent(m_content, &resized);
  update();
}

void MonitorHome::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  if (m_kind == ShellKind::Compact) {
    painter.fillRect(rect(), p.background);
    return;
  }
  // The brand background (a brand-coloured texture until the maker's image comes), then the
  // diagonal shade over it.
  QLinearGradient texture(0, 0, width() * 0.3, height());
  texture.setColorAt(0, p.brand.darker(260));
  texture.setColorAt(1, p.brand.darker(380));
  painter.fillRect(rect(), texture);
  QLinearGradient shade(rect().topLeft(), rect().bottomRight());
  shade.setColorAt(0, QColor(0, 0, 0, int(0.04 * 255)));
  shade.setColorAt(0.56, withOpacity(p.brand, 0.16));
  shade.setColorAt(1, QColor(0, 0, 0, int(0.14 * 255)));
  painter.fillRect(rect(), shade);
  const QRectF panel = contentRect();
  const qreal radius = m_dense ? 16 : 28;
  delmora::paintSoftShadow(painter, panel.translated(-3, 0), radius, withOpacity(p.shadow, 0.75),
                           m_dense ? 3 : 5, m_dense ? 12 : 22);
}
