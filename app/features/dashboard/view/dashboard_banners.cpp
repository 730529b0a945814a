/*
 * Lays out a tinted box with an icon on a badge beside three wrapped labels, and fills it for two
 * uses: the verdict on the integration and the state of the Brivex lock. A render call picks the
 * flag, icon, colour and texts and hands them to setContent, which stores the flag and colour
 * function and updates the labels. Box, badge and icon get their colours from callbacks that read
 * this stored state, so a new tone needs a repaint, not new widgets.
 */
#include "app/features/dashboard/view/dashboard_banners.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/theme/tone_colors.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {
// The icon is centred in the badge, which leaves (44 - 26) / 2 = 9 pixels on each side.
constexpr int kBadge = 44, kIcon = 26;
}

DashboardBanner::DashboardBanner(QWidget* parent)
    : TintedBox(
          [this](const QWidget*) {
            const QColor colour = tone();
            return BoxLook{withOpacity(colour, 0.10), withOpacity(colour, 0.38), 14};
          },
          parent),
      m_iconColor([](const QWidget* w) { return Theme::of(w).colors.primary; }) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(14);
  // A corner radius of half the side, 44 / 2 = 22, makes the square badge a circle.
  auto* badge = new TintedBox([this](const QWidget*) {
    return BoxLook{withOpacity(tone(), 0.18), Qt::transparent, kBadge / 2.0};
  });
  badge->setFixedSize(kBadge, kBadge);
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(0, 0, 0, 0);
  // Calls through m_iconColor rather than copying it, so the function a later setContent stores
  // takes effect on the same icon.
  m_icon = new ThemedIcon(QString(), kIcon, [this](const QWidget* w) { return m_iconColor(w); });
  badgeRow->addWidget(m_icon, 0, Qt::AlignCenter);
  // Aligned to the top, the badge stays beside the title when the texts wrap and the banner grows.
  row->addWidget(badge, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(3);
  m_title = new ThemedLabel({}, [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleMedium.font(800), paletteAt(w).textPrimary};
  });
  m_title->setObjectName(u"bannerTitle"_s);
  const TextLookOf lineLook = [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodyMedium.font(), theme.colors.onSurfaceVariant};
  };
  m_line = new ThemedLabel({}, lineLook);
  m_line->setObjectName(u"bannerLine"_s);
  m_thirdLine = new ThemedLabel({}, lineLook);
  m_thirdLine->setObjectName(u"bannerThirdLine"_s);
  for (ThemedLabel* label : {m_title, m_line, m_thirdLine}) {
    label->setWordWrap(true);
    column->addWidget(label);
  }
  row->addLayout(column, 1);
}

void DashboardBanner::setContent(bool warning, const QString& iconName, ColorOf iconColor,
                                 const QString& title, const QString& line,
                                 const QString& thirdLine) {
  m_warning = warning;
  m_iconColor = std::move(iconColor);
  m_icon->setName(iconName);
  m_title->setText(title);
  // An empty line keeps its height, as the banner's second line always stands.
  m_line->setText(line.isEmpty() ? u" "_s : line);
  m_thirdLine->setText(thirdLine);
  m_thirdLine->setVisible(!thirdLine.isEmpty());
  // A change of tone alone alters no property of the badge or icon, so they are told to repaint.
  // findChildren searches recursively and so also reaches the icon inside the badge.
  update();
  for (QWidget* child : findChildren<QWidget*>()) child->update();
}

QString DashboardBanner::title() const {
  return m_title->text();
}

// Trims away the space setContent puts in for an empty line, so callers get an empty string back.
QString DashboardBanner::line() const {
  return m_line->text().trimmed();
}

QString DashboardBanner::thirdLine() const {
  return m_thirdLine->text();
}

// Asks isHidden, not isVisible: a third line that was set counts as shown even while the banner
// itself is not yet on screen.
bool DashboardBanner::showsThirdLine() const {
  return !m_thirdLine->isHidden();
}

QColor DashboardBanner::tone() const {
  return toneColor(m_warning ? Tone::Warning : Tone::Success, this);
}

// Renders empty figures at once, so the banner has an icon and texts before the first real ones
// arrive.
OwnerSummary::OwnerSummary(QWidget* parent) : DashboardBanner(parent) {
  setObjectName(u"OwnerSummary"_s);
  render({});
}

void OwnerSummary::render(const DashboardFigures& figures) {
  m_attention = ownerSummaryNeedsAttention(figures);
  // The icon takes a theme colour of its own here, secondary or primary, while box and badge
  // follow the tone.
  if (m_attention)
    setContent(
        true, icon::priorityHighOutlined.toString(),
        [](const QWidget* w) { return Theme::of(w).colors.secondary; }, ownerSummaryTitle(true),
        ownerSummaryDetail(figures), QString());
  else
    setContent(
        false, icon::check.toString(), [](const QWidget* w) { return Theme::of(w).colors.primary; },
        ownerSummaryTitle(false), ownerSummaryDetail(figures), QString());
}

BrivexLockPanel::BrivexLockPanel(QWidget* parent) : DashboardBanner(parent) {
  setObjectName(u"BrivexLockPanel"_s);
}

// An active lock is the warning case. The icon uses tone() itself, so it matches the box and
// badge.
void BrivexLockPanel::render(const LockPanelText& text) {
  const bool active = text.active;
  setContent(
      active, (active ? icon::lockClockOutlined : icon::lockOpenOutlined).toString(),
      [this](const QWidget*) { return tone(); }, text.title, text.line, text.thirdLine);
}
