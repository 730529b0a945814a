#include "app/features/sped/view/sped_record_pager.h"

#include <QHBoxLayout>

#include "app/features/sped/model/sped_grid_texts.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/progress_indicators.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

SpedRecordPager::SpedRecordPager(std::function<QCoro::Task<>()> previous,
                                 std::function<QCoro::Task<>()> next, QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{withOpacity(p.inputFill, 0.45), p.border, 8};
          },
          parent) {
  setObjectName(u"spedRecordPager"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 8, 6);
  row->setSpacing(10);
  m_range = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textSecondary};
  });
  m_range->setObjectName(u"spedPagerRange"_s);
  row->addWidget(m_range, 1);
  m_spinner = new SmallSpinner;
  row->addWidget(m_spinner, 0, Qt::AlignVCenter);
  m_page = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(800), paletteAt(w).textPrimary};
  });
  m_page->setObjectName(u"spedPagerPage"_s);
  row->addWidget(m_page, 0, Qt::AlignVCenter);
  m_previous = new delmora::DActionButton(icon::chevronLeftRounded, u"Pagina anterior"_s);
  m_previous->setObjectName(u"spedPagerPrevious"_s);
  m_previous->setAccessibleName(u"Pagina anterior"_s);
  m_previous->setAction(std::move(previous));
  row->addWidget(m_previous, 0, Qt::AlignVCenter);
  m_next = new delmora::DActionButton(icon::chevronRightRounded, u"Proxima pagina"_s);
  m_next->setObjectName(u"spedPagerNext"_s);
  m_next->setAccessibleName(u"Proxima pagina"_s);
  m_next->setAction(std::move(next));
  row->addWidget(m_next, 0, Qt::AlignVCenter);
}

void SpedRecordPager::render(const SpedPagerState& state) {
  m_range->setText(spedPagerRangeText(state.page, state.pageSize, state.total));
  m_page->setText(spedPagerPageText(state.page, state.pageSize, state.total));
  m_spinner->setVisible(state.loading);
  m_previous->setEnabled(state.canGoBack);
  m_next->setEnabled(state.canGoForward);
  setAccessibleName(m_range->text());
}

QString SpedRecordPager::rangeText() const {
  return m_range->text();
}

QString SpedRecordPager::pageText() const {
  return m_page->text();
}

bool SpedRecordPager::showsSpinner() const {
  return !m_spinner->isHidden();
}
