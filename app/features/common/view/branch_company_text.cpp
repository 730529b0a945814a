/*
 * Stacks a branch's display name over its company line, each in a ClampedText with its own line
 * limit. Fonts and colours are given as functions of the widget, so they are looked up from its
 * theme and palette rather than fixed here. setBranch replaces only the two texts.
 */
#include "app/features/common/view/branch_company_text.h"

#include <QVBoxLayout>

#include "app/features/common/branch_texts.h"
#include "app/records/branch_config.h"
#include "app/widgets/clamped_text.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

BranchCompanyText::BranchCompanyText(int nameLines, int detailLines, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_name = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.labelLarge.font(800), paletteAt(w).textPrimary};
      },
      nameLines);
  m_name->setObjectName(u"branchName"_s);
  m_detail = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
      },
      detailLines);
  m_detail->setObjectName(u"branchCompanyDetail"_s);
  column->addWidget(m_name);
  column->addWidget(m_detail);
  // A narrower column can wrap the texts onto more lines, so the height depends on the width, and
  // the policy says so to the layout this widget sits in.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void BranchCompanyText::setBranch(const BranchConfig& branch) {
  m_name->setText(branchDisplayName(branch));
  m_detail->setText(branchCompanyDetail(branch));
}
