/*
 * Keeps a strip of tab buttons over the chosen tab's content and builds each content only when it
 * is needed. A click goes to select(), which records the choice, and render() records the lock;
 * both end in showContent(), which marks the buttons, swaps the contents and fades the new one in.
 * The recorded choice and the shown tab are kept apart, so a lock can move the screen to another
 * tab and an unlock brings the choice back. Buttons, builders and contents match by index, so
 * addContent() has to be called in tab order, before the tabs are shown.
 */
#include "app/features/settings/view/settings_tabs.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/features/settings/model/settings_overview.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/shown_part_fade.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::lerpColor;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// fromRgb ignores the alpha byte, so a value without one still gives an opaque colour; the tints
// below get their alpha from withOpacity.
const QColor kBrand = QColor::fromRgb(0x0F7C66);
constexpr int kTabPadX = 12, kPadY = 8, kIcon = 18, kIconGap = 10, kFadeMs = 160;

QFont titleFont(const QWidget* w, bool selected) {
  return fontAt(Theme::of(w).text.titleSmall, 13, selected ? 800 : 700);
}

QFont subtitleFont(const QWidget* w) {
  return fontAt(Theme::of(w).text.bodySmall, 11, 500);
}

// The strip's box: the input fill at 45 %, bordered, radius 8.
BoxLook stripLook(const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  return {withOpacity(p.inputFill, 0.45), p.border, 8};
}

}  // namespace

// A tab's position in this list is its index: the buttons, the contents and SettingsView's cast to
// SettingsTab rely on it, so the order cannot change here alone. The list is made once, so the
// returned reference stays valid.
const QList<SettingsTabData>& settingsTabData() {
  static const QList<SettingsTabData> tabs{
      {icon::linkRounded.toString(), u"Conexoes"_s, u"Banco, filiais e chaves"_s},
      {icon::scheduleOutlined.toString(), u"Rotinas"_s,
       u"Produtos, retornos, documentos fiscais e escrituracao"_s},
      {icon::receiptLong.toString(), u"Fiscal"_s, u"CFOP, CST/CSOSN, manutencao e LC 224"_s},
      {icon::troubleshootOutlined.toString(), u"Diagnostico"_s, u"Checklist e acoes de suporte"_s},
  };
  return tabs;
}

// The data is moved into the member before the body runs, so the body reads m_data and not the
// emptied parameter.
SettingsTabButton::SettingsTabButton(SettingsTabData data, QWidget* parent)
    : QAbstractButton(parent),
      m_data(std::move(data)),
      m_share(this, QEasingCurve(QEasingCurve::InOutCubic)) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setText(m_data.title);
  setAccessibleName(m_data.title);
  setAccessibleDescription(m_data.subtitle);
  setToolTip(m_data.subtitle);
  // A page tab, not a tick box: its press chooses it as a click does.
  delmora::setAccessibleLook(
      this, delmora::AccessibleLook::pageTab([this] { return m_selected; }, [this] { click(); }));
}

void SettingsTabButton::setSelected(bool selected) {
  // Set even when the selection is unchanged: a checkable button flips itself on a click, so a
  // click on the selected tab would otherwise leave it unchecked.
  setChecked(selected);
  if (selected == m_selected) return;
  m_selected = selected;
  delmora::announceSelectedChange(this);
  m_share.moveTo(selected ? 1 : 0, Theme::of(this).motion.themeChange);
  updateGeometry();
}

QSize SettingsTabButton::sizeHint() const {
  // The title is measured in its heavier, selected weight whatever the state, so choosing a tab
  // does not make its button wider and reflow the strip. A widest text of 100 gives 12 * 2 + 18 +
  // 10 + 100 + 2 = 154.
  const int text = std::max(QFontMetrics(titleFont(this, true)).horizontalAdvance(m_data.title),
                            QFontMetrics(subtitleFont(this)).horizontalAdvance(m_data.subtitle));
  const int height = QFontMetrics(titleFont(this, true)).height() +
                     QFontMetrics(subtitleFont(this)).height() + 2 + 2 * kPadY;
  return {kTabPadX * 2 + kIcon + kIconGap + text + 2, std::max(height, 48)};
}

void SettingsTabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  // The share blends the border, fill and text colours, so at 0.5 each stands halfway. The title's
  // weight follows m_selected instead and switches at once.
  const qreal t = m_share.value();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(lerpColor(p.border, kBrand, t), 1));
  painter.setBrush(lerpColor(p.surface, withOpacity(kBrand, 0.16), t));
  painter.drawRoundedRect(box, 8, 8);
  const QColor main = lerpColor(p.textSecondary, kBrand, t);
  const QColor sub = lerpColor(p.textMuted, kBrand, t);
  const QRectF iconBox(kTabPadX, (height() - kIcon) / 2.0, kIcon, kIcon);
  delmora::Icons::paint(painter, m_data.icon, iconBox, kIcon, main);
  const qreal x = kTabPadX + kIcon + kIconGap;
  const QFont title = titleFont(this, m_selected), subtitle = subtitleFont(this);
  const int titleHeight = QFontMetrics(title).height();
  // Centres the title, a gap of 2 and the subtitle as one block: in a height of 48, with lines of
  // 17 and 14, the block starts at (48 - 17 - 14 - 2) / 2 = 7.5.
  const qreal top = (height() - titleHeight - QFontMetrics(subtitle).height() - 2) / 2.0;
  // The text starts at 12 + 18 + 10 = 40 and stops 12 before the right edge, so a button 150 wide
  // leaves 98; longer text ends in an ellipsis.
  const qreal room = width() - x - kTabPadX;
  painter.setFont(title);
  painter.setPen(main);
  painter.drawText(QRectF(x, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(title).elidedText(m_data.title, Qt::ElideRight, int(room)));
  painter.setFont(subtitle);
  painter.setPen(sub);
  painter.drawText(QRectF(x, top + titleHeight + 2, room, QFontMetrics(subtitle).height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(subtitle).elidedText(m_data.subtitle, Qt::ElideRight, int(room)));
  if (hasFocus()) delmora::paintFocusRing(painter, QRectF(rect()), 8, kBrand);
}

SettingsTabs::SettingsTabs(QWidget* parent) : QWidget(parent), m_selected(kSettingsFiscalTab) {
  setObjectName(u"SettingsTabs"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* strip = new TintedBox(stripLook, this);
  strip->setObjectName(u"SettingsTabStrip"_s);
  delmora::setAccessibleLook(strip, delmora::AccessibleLook::pageTabList());
  auto* flow = new WrapLayout(8, 8, strip);
  flow->setContentsMargins(10, 10, 10, 10);
  const QList<SettingsTabData>& tabs = settingsTabData();
  for (int index = 0; index < tabs.size(); ++index) {
    auto* button = new SettingsTabButton(tabs[index], strip);
    connect(button, &QAbstractButton::clicked, this, [this, index] { select(index); });
    flow->addWidget(button);
    m_buttons.append(button);
  }
  column->addWidget(strip);
  m_contentColumn = new QVBoxLayout;
  m_contentColumn->setContentsMargins(0, 0, 0, 0);
  column->addLayout(m_contentColumn);
}

void SettingsTabs::addContent(ContentBuilder build) {
  m_builders.append(std::move(build));
  m_contents.append(nullptr);
}

// Returns the existing widget on later calls, and null for an index without a builder, which
// includes the -1 that stands for no shown tab.
QWidget* SettingsTabs::content(int index) {
  if (index < 0 || index >= m_contents.size()) return nullptr;
  if (QWidget* existing = m_contents[index]) return existing;
  // The slot in m_contents is still null while the builder runs, so a builder that asks for its
  // own tab's content would start itself again.
  QWidget* content = m_builders[index]();
  content->setParent(this);
  // The shown tab's content built before the tabs come on screen comes with them and is laid out
  // with the rest; on screen a new child would stay hidden until shown.
  if (index != m_shown)
    content->hide();
  else if (isVisible())
    content->show();
  // In the column in the order of the tabs, whichever was built first.
  int position = 0;
  // Only built contents stand in the column, so the position counts those before this one: with
  // tabs 0 and 3 built, tab 2 goes in at 1, between them.
  for (int i = 0; i < index; ++i) position += built(i) ? 1 : 0;
  m_contentColumn->insertWidget(position, content);
  m_contents[index] = content;
  placeInTabOrder(*content);
  return content;
}

void SettingsTabs::placeInTabOrder(QWidget& content) {
  // A widget joining the window joins the end of its tab order; only one content shows at a
  // time, so each may follow the buttons directly.
  QList<QWidget*> controls;
  // The controls are gathered before the first setTabOrder call, because each call relinks the
  // chain this walk follows. The walk ends at the first widget outside the content.
  for (QWidget* w = content.nextInFocusChain(); w != &content && content.isAncestorOf(w);
       w = w->nextInFocusChain())
    if (w->focusPolicy() != Qt::NoFocus) controls.append(w);
  QWidget* previous = m_buttons.last();
  for (QWidget* control : controls) {
    QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

bool SettingsTabs::event(QEvent* event) {
  // Polished on the way to the screen, before the first layout there: the shown tab's content
  // built now is placed by that layout.
  if (event->type() == QEvent::Polish && m_shown >= 0) content(m_shown);
  return QWidget::event(event);
}

void SettingsTabs::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Polished before a tab was chosen.
  content(m_shown);
}

QList<SettingsTabButton*> SettingsTabs::visibleButtons() const {
  QList<SettingsTabButton*> shown;
  for (int index : visibleSettingsTabs(m_unlocked)) shown.append(m_buttons[index]);
  return shown;
}

void SettingsTabs::render(bool editingUnlocked) {
  m_unlocked = editingUnlocked;
  const QList<int> visible = visibleSettingsTabs(editingUnlocked);
  for (int index = 0; index < m_buttons.size(); ++index)
    m_buttons[index]->setVisible(visible.contains(index));
  showContent(shownSettingsTab(m_selected, editingUnlocked));
}

void SettingsTabs::select(int index) {
  // A tab the lock hides cannot become the choice; the earlier choice stays.
  if (!visibleSettingsTabs(m_unlocked).contains(index)) return;
  m_selected = index;
  showContent(shownSettingsTab(m_selected, m_unlocked));
}

void SettingsTabs::showContent(int index) {
  // Runs before the early return, so a click on the tab already shown still reaches setSelected()
  // and gets its check mark back.
  for (int i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setSelected(i == index);
  if (index == m_shown) return;
  const bool first = m_shown < 0;
  m_shown = index;
  // Off screen the content waits for the first show: the tab may change before that.
  if (isVisible()) content(index);
  for (int i = 0; i < m_contents.size(); ++i)
    if (m_contents[i]) m_contents[i]->setVisible(i == index);
  // Null while the content waits for the first show; the fade is then skipped, but the change is
  // still signalled.
  QWidget* shown = m_contents.value(index);
  // Pictures take the content at once, as every motion of theirs.
  const int duration = Theme::of(this).motion.contentDim > 0 ? kFadeMs : 0;
  if (shown && !first && duration > 0) {
    // The new content fades in over the old one's place.
    auto* fade = new ShownPartFade(*shown);
    fade->setOpacity(0);
    // The widget takes ownership of the effect and deletes the one it had, so changing back to a
    // tab in mid-fade drops the old effect together with the animation that is its child.
    shown->setGraphicsEffect(fade);
    auto* animation = new QVariantAnimation(fade);
    animation->setDuration(duration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, fade,
            [fade](const QVariant& value) { fade->setOpacity(value.toReal()); });
    // Taking the effect off at the end deletes it and lets the content paint directly again.
    connect(animation, &QVariantAnimation::finished, shown,
            [shown] { shown->setGraphicsEffect(nullptr); });
    animation->start();
  }
  emit shownChanged();
}
