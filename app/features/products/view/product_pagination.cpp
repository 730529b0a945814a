#include "app/features/products/view/product_pagination.h"

#include <QHBoxLayout>
#include <algorithm>

#include "app/features/products/model/product_requests.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

QString productRangeText(qint64 page, qint64 total) {
  const qint64 first = total > 0 ? page * kProductPageSize + 1 : 0;
  const qint64 last = total > 0 ? std::min(first + kProductPageSize - 1, total) : 0;
  return u"%1-%2 de %3 produtos"_s.arg(first).arg(last).arg(total);
}

ProductPagination::ProductPagination(std::function<void(qint64)> goToPage, QWidget* parent)
    : QWidget(parent), m_goToPage(std::move(goToPage)) {
  setFixedHeight(40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const auto look = [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(600), paletteAt(w).textSecondary};
  };
  m_range = new ThemedLabel(QString(), look);
  m_page = new ThemedLabel(QString(), look);
  m_previous = new delmora::DActionButton(delmora::icon::chevronLeftRounded, u"Pagina anterior"_s);
  m_next = new delmora::DActionButton(delmora::icon::chevronRightRounded, u"Proxima pagina"_s);
  row->addWidget(m_range);
  row->addStretch(1);
  row->addWidget(m_previous);
  row->addWidget(m_page);
  row->addWidget(m_next);
  render(0, 0, 1);
}

void ProductPagination::render(qint64 total, qint64 page, qint64 pageCount) {
  m_range->setText(productRangeText(page, total));
  m_page->setText(u"Pagina %1 de %2"_s.arg(page + 1).arg(pageCount));
  if (page > 0)
    m_previous->setAction([this, page] { m_goToPage(page - 1); });
  else
    m_previous->clearAction();
  if (page < pageCount - 1)
    m_next->setAction([this, page] { m_goToPage(page + 1); });
  else
    m_next->clearAction();
}

QString ProductPagination::rangeText() const {
  return m_range->text();
}

QString ProductPagination::pageText() const {
  return m_page->text();
}
