/*
 * Builds the card's widgets once, in the constructor, and fills them in setBranch, which may be
 * called again for newer figures or another branch. The tile and its icon ask for their colour
 * through a function that reads the stored branch, so a new health shows only after the branch is
 * stored and the widgets are told to read their look again. The chips are filled by position.
 */
#include "app/features/common/view/branch_cards.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/common/branch_texts.h"
#include "app/features/common/view/branch_company_text.h"
#include "app/helpers/date_text.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// Widgets whose look follows the branch read it again.
void rereadLook(const QList<QWidget*>& widgets) {
  for (QWidget* widget : widgets) {
    // The same event type a theme change uses, sent here though the theme stays, to make the
    // widgets ask for their colours again. sendEvent delivers before it returns and does not take
    // the event over, so it can live on the stack.
    QEvent event(delmora::ThemeScope::changeEventType());
    QCoreApplication::sendEvent(widget, &event);
    widget->update();
  }
}

TextLook secondaryText(const QWidget* w) {
  const Theme& theme = Theme::of(w);
  return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
}

}  // namespace

BranchDetailCard::BranchDetailCard(QWidget* parent) : QWidget(parent) {
  setObjectName(u"BranchDetailCard"_s);
  auto* row = new QHBoxLayout;
  row->setSpacing(14);
  SurfaceCard::fill(this).addLayout(row);

  // Captures the card and not a health, so each call sees the branch set last. The tile's
  // background and the icon share it and cannot differ in tone.
  const ColorOf health = [this](const QWidget* w) {
    return toneColor(healthStateTone(m_branch.health), w);
  };
  auto* tile = new TintedBox([health](const QWidget* w) {
    return BoxLook{withOpacity(health(w), 0.14), Qt::transparent, 10};
  });
  tile->setObjectName(u"branchHealthTile"_s);
  tile->setFixedSize(44, 44);
  auto* tileRow = new QHBoxLayout(tile);
  tileRow->setContentsMargins(0, 0, 0, 0);
  tileRow->addWidget(new ThemedIcon(icon::storeOutlined.toString(), 24, health), 0,
                     Qt::AlignCenter);
  row->addWidget(tile, 0, Qt::AlignTop);

  auto* body = new QVBoxLayout;
  body->setSpacing(6);
  m_company = new BranchCompanyText(2, 2);
  body->addWidget(m_company);
  m_city = new ThemedLabel({}, secondaryText);
  m_city->setObjectName(u"branchCity"_s);
  body->addWidget(m_city);
  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(8, 8, chips);
  // The order here fixes which label each chip gets in setBranch: key, last contact, documents,
  // items.
  for (QStringView name :
       {icon::keyOutlined, icon::scheduleOutlined, icon::articleOutlined, icon::ruleOutlined}) {
    m_chips << new InfoChip(name.toString(), QString());
    wrap->addWidget(m_chips.back());
  }
  body->addSpacing(2);
  body->addWidget(chips);
  row->addLayout(body, 1);

  m_badge = new StateBadge(HealthState::Healthy);
  row->addWidget(m_badge, 0, Qt::AlignTop);
}

void BranchDetailCard::setBranch(const BranchConfig& branch, const QDateTime& now) {
  // Compared before m_branch is overwritten; afterwards both would be equal, and a card going from
  // Healthy to Stopped would keep its old tile colour.
  const bool recolour = branch.health != m_branch.health;
  m_branch = branch;
  m_company->setBranch(branch);
  m_city->setText(branch.city + u'/' + branch.uf);
  // One label for each chip, in the order the constructor made them. The loop below runs over the
  // chips, so a fifth chip without a fifth label would read past this array.
  const QString labels[] = {branchKeyStatusLabel(branch), relativeTime(branch.lastSync, now),
                            branchDocumentsText(branch), branchItemsText(branch)};
  for (qsizetype i = 0; i < m_chips.size(); ++i) m_chips[i]->setLabel(labels[i]);
  m_badge->setState(branch.health);
  // The search goes through all levels, so it reaches the icon inside the tile. A refresh that
  // leaves the health alone skips this work.
  if (recolour) rereadLook(findChildren<QWidget*>());
}

QString BranchDetailCard::cityText() const {
  return m_city->text();
}

QStringList BranchDetailCard::chipTexts() const {
  QStringList texts;
  // Reads what the chips' labels really hold, not the branch, and leaves out a chip that has no
  // label of that name.
  for (const InfoChip* chip : m_chips)
    if (const auto* label = chip->findChild<QLabel*>(u"infoChipLabel"_s)) texts << label->text();
  return texts;
}
