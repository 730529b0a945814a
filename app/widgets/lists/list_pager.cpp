/*
 * Builds a single row of range text, page text and two move buttons, then refreshes it from each
 * page handed to render. The constructor settles the look and the order of the parts; render fills
 * in the texts and binds each button to a page number, which goes to the callback given at
 * construction and whose task the button receives.
 */
#include "app/widgets/lists/list_pager.h"

#include <QHBoxLayout>

#include "app/widgets/elided_text.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

QCoro::Task<> done() {
  co_return;
}

}  // namespace

std::function<QCoro::Task<>(qint64 page)> movesAtOnce(std::function<void(qint64 page)> go) {
  return [go = std::move(go)](qint64 page) {
    // The move has run before the task exists, so whoever awaits the task finds nothing left to
    // wait for.
    go(page);
    return done();
  };
}

ListPager::ListPager(PagerTexts texts, PagerLook look,
                     std::function<QCoro::Task<>(qint64 page)> goTo, QWidget* parent)
    : QWidget(parent), m_texts(std::move(texts)), m_goTo(std::move(goTo)) {
  m_row = new QHBoxLayout(this);
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(look.spacing);
  m_range = new ElidedText(look.range);
  m_range->setObjectName(u"pagerRange"_s);
  m_row->addWidget(m_range, 1);
  // The range is the row's only item here, so this is 1: widgets added later go in at 1, 2 and so
  // on, in the order they were added and ahead of the moves.
  m_besideAt = m_row->count();
  QWidget* page = nullptr;
  if (look.moves == PagerLook::Moves::Labelled) {
    auto* previous = delmora::DButton::outlined(icon::chevronLeftRounded, u"Anterior"_s);
    previous->setAccessibleName(u"Anterior"_s);
    auto* next = delmora::DButton::outlined(icon::chevronRightRounded, u"Proxima"_s);
    next->setAccessibleName(u"Proxima"_s);
    m_previous = previous;
    m_next = next;
    m_chip = new StatusChip(QString(), Tone::Info);
    page = m_chip;
  } else {
    m_previous = new delmora::DActionButton(icon::chevronLeftRounded, u"Pagina anterior"_s);
    m_next = new delmora::DActionButton(icon::chevronRightRounded, u"Proxima pagina"_s);
    m_page = new ThemedLabel(QString(), look.page);
    page = m_page;
  }
  page->setObjectName(u"pagerPage"_s);
  m_previous->setObjectName(u"pagerPrevious"_s);
  m_next->setObjectName(u"pagerNext"_s);
  const QList<QWidget*> order = look.pageFirst ? QList<QWidget*>{page, m_previous, m_next}
                                               : QList<QWidget*>{m_previous, page, m_next};
  for (QWidget* part : order) m_row->addWidget(part, 0, Qt::AlignVCenter);
}

void ListPager::addBeside(QWidget* widget) {
  m_row->insertWidget(m_besideAt++, widget, 0, Qt::AlignVCenter);
}

void ListPager::render(const ListPage& page, bool canGoBack, bool canGoForward) {
  m_range->setText(m_texts.range(page));
  const QString pageText = m_texts.page(page);
  if (m_chip) {
    m_chip->setLabel(pageText);
  } else {
    m_page->setText(pageText);
  }
  setAccessibleName(m_range->text());
  const auto offer = [this](delmora::DPressable& move, bool can, qint64 to) {
    if (can)
      move.setAction([this, to] { return m_goTo(to); });
    else
      move.clearAction();
  };
  // The target is fixed at render time: on page 4 the buttons lead to 3 and 5 until the next
  // render. Only the two flags decide whether a move is offered.
  offer(*m_previous, canGoBack, page.page - 1);
  offer(*m_next, canGoForward, page.page + 1);
}

QString ListPager::rangeText() const {
  return m_range->text();
}

QString ListPager::pageText() const {
  // The constructor makes either the chip or the label, so the one that is null tells which look
  // is in use.
  return m_chip ? m_chip->label() : m_page->text();
}
