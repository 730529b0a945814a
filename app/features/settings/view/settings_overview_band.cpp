/*
 * Draws the status tiles over the settings tabs. The band turns one set of inputs into a list of
 * checks and hands one to each tile. A tile stores its check, and its border, fill, badge and both
 * icons take their colour from that stored check through statusColor(). The tile and the badge
 * look the colour up at each paint, so storing a check and asking for a repaint moves them to the
 * new state.
 */
#include "app/features/settings/view/settings_overview_band.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/theme/tone_colors.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// The badge behind a tile's icon: 30 by 30, the status colour at 14 %.
class CheckBadge final : public QWidget {
 public:
  // The layout makes the icon a child of the badge. The tile is only read at paint time and must
  // outlive the badge, which holds here because the tile is also its parent.
  CheckBadge(ThemedIcon* icon, const SettingsCheckTile* tile, QWidget* parent)
      : QWidget(parent), m_tile(tile) {
    setFixedSize(30, 30);
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(icon, 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_tile->statusColor(), 0.14));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }

 private:
  const SettingsCheckTile* m_tile;
};

}  // namespace

SettingsCheckTile::SettingsCheckTile(QWidget* parent) : QWidget(parent) {
  setObjectName(u"SettingsCheckTile"_s);
  setMinimumHeight(54);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(10);
  // Both icons share this lookup; it ignores the widget it is given and asks the tile, so they
  // follow the tile's check.
  const ColorOf status = [this](const QWidget*) { return statusColor(); };
  m_icon = new ThemedIcon(icon::dnsOutlined.toString(), 17, status);
  row->addWidget(new CheckBadge(m_icon, this, this), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLine = new QHBoxLayout;
  titleLine->setSpacing(6);
  m_title = new ClampedText(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.titleSmall, 13, 900), paletteAt(w).textPrimary};
      },
      1);
  titleLine->addWidget(m_title, 1);
  m_status = new ThemedIcon(icon::checkCircle.toString(), 15, status);
  titleLine->addWidget(m_status);
  texts->addLayout(titleLine);
  m_message = new ClampedText(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 11, 500), paletteAt(w).textSecondary};
      },
      1);
  texts->addWidget(m_message);
  row->addLayout(texts, 1);
}

QColor SettingsCheckTile::statusColor() const {
  return toneColor(settingsCheckTone(m_check), this);
}

void SettingsCheckTile::render(const SettingsCheck& check) {
  m_check = check;
  m_icon->setName(check.icon);
  m_title->setText(check.title);
  m_message->setText(check.message);
  // Busy is tested before ok: a check with both set shows the sync icon.
  m_status->setName((check.busy ? icon::syncOutlined
                     : check.ok ? icon::checkCircle
                                : icon::error)
                        .toString());
  setAccessibleName(check.title);
  setAccessibleDescription(check.message);
  // The tone can change while the icon names stay the same, so the repaints are asked for
  // outright. The tile's own update() covers the badge too, a child inside its area.
  m_icon->update();
  m_status->update();
  update();
}

void SettingsCheckTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor status = statusColor();
  painter.setPen(QPen(withOpacity(status, 0.35), 1));
  painter.setBrush(withOpacity(status, 0.08));
  // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the whole border
  // inside: on a width of 200 the path runs from 0.5 to 199.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

SettingsOverviewBand::SettingsOverviewBand(QWidget* parent) : QWidget(parent) {
  setObjectName(u"SettingsOverviewBand"_s);
  m_grid = new ColumnsGrid({{900, 4}, {620, 2}}, 10, 10, this);
  m_grid->setGapFor(4, 8);
  for (int i = 0; i < 4; ++i) {
    m_tiles.append(new SettingsCheckTile(this));
    m_grid->addWidget(m_tiles.back());
  }
}

void SettingsOverviewBand::render(const SettingsOverviewInputs& inputs) {
  const QList<SettingsCheck> checks = settingsOverviewChecks(inputs);
  // The loop runs over the tiles and reads the check at the same position, so the list needs at
  // least four entries in a fixed order.
  for (qsizetype i = 0; i < m_tiles.size(); ++i) m_tiles[i]->render(checks[i]);
}
