/*
 * Shows one branch as a fixed-height tile: a child widget holds the company text, and paintEvent
 * draws the box, the dot, the detail line and the focus ring around it. The branch and the time
 * are taken once at construction, where the tool tip and accessible texts are also built, so a
 * changed branch needs a new tile.
 */
#include "app/shell/branch_mini_tile.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/features/common/branch_texts.h"
#include "app/features/common/view/branch_company_text.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/date_text.h"
#include "app/shell/shell_paint.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/themed_widgets.h"

#include "gallery/src/accessibility/accessible_look.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

BranchMiniTile::BranchMiniTile(BranchConfig branch, QDateTime now, QWidget* parent)
    : QWidget(parent),
      m_branch(std::move(branch)),
      m_now(std::move(now)),
      m_company(new BranchCompanyText(1, 1, this)) {
  setObjectName(u"BranchMiniTile"_s);
  setFixedHeight(66);
  setFocusPolicy(Qt::TabFocus);
  // Beside the dot, over the painted detail line.
  auto* column = new QVBoxLayout(this);
  // The left margin of 27 equals the left edge used in paintEvent: the dot ends at 10 + 9 = 19 and
  // 8 pixels of gap follow.
  column->setContentsMargins(27, 6, 9, 0);
  column->addWidget(m_company);
  column->addStretch(1);
  // The child covers part of the tile, so mouse events pass through it to the tile, which carries
  // the tool tip.
  m_company->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_company->setBranch(m_branch);
  const QString company = branchCompanyDetail(m_branch);
  setToolTip(plainToolTip(branchDisplayName(m_branch) + u'\n' + company + u'\n' + detailLine()));
  setAccessibleName(branchDisplayName(m_branch));
  setAccessibleDescription(company + u'\n' + detailLine());
  delmora::setAccessibleLook(this, delmora::AccessibleLook::staticText());
}

// The age is measured against the stored m_now, so it does not advance while the tile lives.
QString BranchMiniTile::detailLine() const {
  return QString::number(m_branch.pendingDocuments) + u" docs - "_s +
         relativeTime(m_branch.lastSync, m_now);
}

void BranchMiniTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  // The lowest 6 pixels stay free for the shadow and the gap to the next tile, leaving a box 60
  // high.
  const QRectF box = QRectF(rect()).adjusted(1, 0, -1, -6);
  delmora::paintSoftShadow(painter, box, 6, withOpacity(p.shadow, 0.35), 1, 3);
  painter.setPen(QPen(withOpacity(p.borderStrong, 0.36), 1));
  painter.setBrush(withOpacity(p.surface, 0.88));
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  const QColor dot = stateColor(m_branch.health, p);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dot);
  painter.drawEllipse(QRectF(10, 12, 9, 9));
  const qreal left = 27, width = box.width() - left - 8;
  QFont detail = text.bodySmall.font();
  // Replaces the theme's size, so the line does not outgrow its strip of 15 pixels when the
  // theme's type is larger.
  detail.setPixelSize(11);
  // Right under the company text, whose height follows the theme's type sizes.
  const qreal top = m_company->geometry().bottom() + 1;
  shell_paint::elidedText(painter, QRectF(left, top, width, 15), detailLine(), detail,
                          p.textSecondary);
  // Drawn last so that the box and the text do not cover the ring.
  if (hasFocus()) shell_paint::focusRing(painter, box, 6, p.brand, p.sidebarText);
}
