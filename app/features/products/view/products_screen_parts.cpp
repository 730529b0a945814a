/*
 * Works out the products list's height and builds a titled placeholder card. The card takes its
 * colours and fonts from the theme at the widget, and its detail text lives in the label alone, so
 * setter and getter cannot disagree.
 */
#include "app/features/products/view/products_screen_parts.h"

#include <QVBoxLayout>
#include <algorithm>

#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

// An available 900 gives 655 while closed; open it would give 380, so the floor makes it 420.
int productListBoxHeight(int availableHeight, bool indicatorsOpen) {
  return std::max(420, availableHeight - (indicatorsOpen ? 520 : 245));
}

TitledStandIn::TitledStandIn(QString title, QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{p.card, p.border, 12};
          },
          parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(4);
  auto* heading = new ThemedLabel(std::move(title), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleSmall.font(800), paletteAt(w).textPrimary};
  });
  m_detail = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  m_detail->setObjectName(u"shownValues"_s);
  // Long details grow downwards instead of widening the card.
  m_detail->setWordWrap(true);
  column->addWidget(heading);
  column->addWidget(m_detail);
}

void TitledStandIn::setDetail(const QString& detail) {
  m_detail->setText(detail);
}

QString TitledStandIn::detail() const {
  return m_detail->text();
}
