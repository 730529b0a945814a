/*
 * Builds the tinted bar that pages through a block's records and passes page changes to the
 * callback it is given. One ListPager holds the texts and the two buttons, and a small spinner is
 * placed beside it. The owner calls render with each new state, and the text getters then answer
 * from what the ListPager last rendered.
 */
#include "app/features/sped/view/sped_record_pager.h"

#include <QHBoxLayout>

#include "app/features/sped/model/sped_grid_texts.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_pager.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

SpedRecordPager::SpedRecordPager(std::function<QCoro::Task<>(qint64 page)> goTo, QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{withOpacity(p.inputFill, 0.45), p.border, 8};
          },
          parent) {
  setObjectName(u"spedRecordPager"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 8, 6);
  PagerLook look;
  look.range = [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textSecondary};
  };
  look.page = [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(800), paletteAt(w).textPrimary};
  };
  look.pageFirst = true;
  look.spacing = 10;
  m_pager = new ListPager({spedPagerRangeText, spedPagerPageText}, look, std::move(goTo));
  m_spinner =
      new InlineLoadingState(u"Carregando registros do bloco..."_s, InlineLoadingLook::spinner(18));
  m_pager->addBeside(m_spinner);
  row->addWidget(m_pager);
}

void SpedRecordPager::render(const SpedPagerState& state) {
  m_pager->render(state.page, state.canGoBack, state.canGoForward);
  m_spinner->setVisible(state.loading);
  // Read after m_pager has rendered, or the accessible name would describe the page before.
  setAccessibleName(m_pager->rangeText());
}

QString SpedRecordPager::rangeText() const {
  return m_pager->rangeText();
}

QString SpedRecordPager::pageText() const {
  return m_pager->pageText();
}

bool SpedRecordPager::showsSpinner() const {
  // Tests isHidden, not isVisible: isVisible is also false while a parent is hidden, even though
  // the spinner itself was switched on.
  return !m_spinner->isHidden();
}

delmora::DPressable& SpedRecordPager::previousButton() const {
  return m_pager->previous();
}

delmora::DPressable& SpedRecordPager::nextButton() const {
  return m_pager->next();
}
