/*
 * Draws the indicator cards and scrolls them. Charts flow down from setCharts to setChart to
 * setBar, and the lower two return early when the value is unchanged. The carousel has no layout:
 * place sets all geometry from the width, the cards and m_offset. m_page is the page aimed at and
 * m_offset the scroll in pixels, which lags behind during a slide or a drag; whatever changes
 * m_offset must call place afterwards.
 */
#include "app/features/products/view/product_charts_carousel.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "app/widgets/elided_text.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kBarRow = 20;
constexpr int kBarLabel = 96;
constexpr int kBarPercent = 34;
constexpr int kBarHeight = 5;
constexpr int kCarouselRowGap = 8;
constexpr int kPageMargin = 6;
// A swipe turns the page once it has moved this share of a page.
constexpr double kSwipeShare = 0.2;

QColor translucent(QColor color, double alpha) {
  color.setAlphaF(float(alpha));
  return color;
}

}  // namespace

// Only the label and the percentage are child widgets; the gap between them is left empty for
// paintEvent.
CompactProductChartBar::CompactProductChartBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kBarRow);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_label = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  m_label->setFixedWidth(kBarLabel);
  m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  row->addWidget(m_label);
  row->addStretch(1);  // the bar is painted here
  row->addSpacing(8);
  m_percent = new ThemedLabel(u"0%"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
  });
  m_percent->setFixedWidth(kBarPercent);
  m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(m_percent);
}

void CompactProductChartBar::setBar(const ProductChartBar& bar) {
  // A fresh row already shows an empty label and "0%", which match the default m_bar, so returning
  // early is right for a default bar too.
  if (bar == m_bar) return;
  m_bar = bar;
  m_label->setText(bar.label);
  m_percent->setText(chartPercentText(bar.ratio));
  update();
}

QString CompactProductChartBar::percentText() const {
  return m_percent->text();
}

QRectF CompactProductChartBar::trackRect() const {
  const double left = kBarLabel;
  // These numbers must match the widths and the spacing in the constructor. In a row 300 wide the
  // track runs from 96 to 258, and its top is at (20 - 5) / 2 = 7.5.
  const double right = width() - kBarPercent - 8;
  return QRectF(left, (height() - kBarHeight) / 2.0, std::max(0.0, right - left), kBarHeight);
}

QRectF CompactProductChartBar::fillRect() const {
  QRectF fill = trackRect();
  // A ratio of 1.3 fills the whole track while the text still says "130%".
  fill.setWidth(fill.width() * std::clamp(m_bar.ratio, 0.0, 1.0));
  return fill;
}

void CompactProductChartBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = trackRect();
  QPainterPath clip;
  // The radius is more than half of the 5 px height, so Qt limits it and the ends come out fully
  // round. Clipping to this shape rounds the fill's left end as well, while its right edge stays
  // straight until it nears the track's end.
  clip.addRoundedRect(track, 8, 8);
  painter.setClipPath(clip);
  painter.fillRect(track, Theme::of(this).colors.surfaceContainerHighest);
  painter.fillRect(fillRect(), m_bar.color);
}

ProductChartCard::ProductChartCard(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  // The icon and the badge read m_chart.color when asked for their look, so a new chart recolours
  // them without rebuilding; this is why setChart stores the chart first.
  m_icon = new ThemedIcon(QString(), 18, [this](const QWidget*) { return m_chart.color; });
  auto* badge = new TintedBox([this](const QWidget*) {
    return BoxLook{translucent(m_chart.color, 0.14), translucent(m_chart.color, 0.22), 7};
  });
  badge->setFixedSize(28, 28);
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(5, 5, 5, 5);
  badgeRow->addWidget(m_icon);
  header->addWidget(badge, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  m_title = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(700), paletteAt(w).textPrimary};
  });
  m_subtitle = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
  });
  texts->addWidget(m_title);
  texts->addWidget(m_subtitle);
  header->addLayout(texts, 1);
  m_value = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleLarge.font(900), paletteAt(w).textPrimary};
  });
  m_value->setObjectName(u"chartValue"_s);
  header->addWidget(m_value, 0, Qt::AlignTop);
  column->addLayout(header);
  m_bars = new QWidget;
  auto* bars = new QVBoxLayout(m_bars);
  bars->setContentsMargins(0, 0, 0, 0);
  bars->setSpacing(0);
  column->addWidget(m_bars);
  column->addStretch(1);
}

void ProductChartCard::setChart(const ProductChart& chart) {
  if (chart == m_chart) return;
  m_chart = chart;
  m_icon->setName(chart.icon);
  m_title->setText(chart.title);
  m_subtitle->setText(chart.subtitle);
  m_value->setText(chart.value);
  QLayout* bars = m_bars->layout();
  while (bars->count() < chart.bars.size()) bars->addWidget(new CompactProductChartBar);
  // Rows are added but never removed: going from three bars to one hides the last two, which are
  // used again when a later chart needs them.
  for (int i = 0; i < bars->count(); ++i) {
    auto* row = static_cast<CompactProductChartBar*>(bars->itemAt(i)->widget());
    row->setVisible(i < chart.bars.size());
    if (i < chart.bars.size()) row->setBar(chart.bars[i]);
  }
  // Repaints the card's tint, and the badge with it, as both take their colour from m_chart.
  update();
}

QString ProductChartCard::valueText() const {
  return m_value->text();
}

QList<CompactProductChartBar*> ProductChartCard::bars() const {
  QList<CompactProductChartBar*> shown;
  // isHidden is the row's own flag, so the list is right even while the card is not on screen.
  for (auto* row : m_bars->findChildren<CompactProductChartBar*>(Qt::FindDirectChildrenOnly))
    if (!row->isHidden()) shown.append(row);
  return shown;
}

void ProductChartCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor card = paletteAt(this).card;
  QLinearGradient fill(rect().topLeft(), rect().bottomRight());
  fill.setColorAt(0, translucent(m_chart.color, 0.055));
  fill.setColorAt(0.5, card);
  fill.setColorAt(1, card);
  QPainterPath shape;
  // The half pixel inset centres the 1 px border on whole pixels and keeps it from being cut at
  // the widget's edge.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(shape, card);  // under the translucent tint
  painter.fillPath(shape, fill);
  painter.setPen(QPen(paletteAt(this).border, 1));
  painter.drawPath(shape);
}

ProductChartsCarousel::ProductChartsCarousel(QWidget* parent)
    : QWidget(parent), m_viewport(new QWidget(this)), m_slide(new QVariantAnimation(this)) {
  setObjectName(u"ProductChartsCarousel"_s);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_previous = new delmora::DIconButton(delmora::icon::chevronLeftRounded, QString(), this);
  m_previous->setObjectName(u"carouselPrevious"_s);
  m_next = new delmora::DIconButton(delmora::icon::chevronRightRounded, QString(), this);
  m_next->setObjectName(u"carouselNext"_s);
  m_slide->setEasingCurve(QEasingCurve::OutCubic);
  connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_offset = value.toDouble();
    place();
  });
  setFixedHeight(heightFor({}));
  renderArrows();
}

int ProductChartsCarousel::heightFor(const QList<ProductChart>& charts) {
  qsizetype bars = 0;
  for (const ProductChart& chart : charts) bars = std::max(bars, chart.bars.size());
  // One or two bars give 78 or 98, raised to 108; three give 118; four give 138, lowered to 126.
  return std::clamp(58 + 20 * int(bars), 108, 126);
}

void ProductChartsCarousel::setCharts(const QList<ProductChart>& charts) {
  while (m_cards.size() < charts.size()) {
    m_cards.append(new ProductChartCard(m_viewport));
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_cards.last()->show();
  }
  while (m_cards.size() > charts.size()) delete m_cards.takeLast();
  for (int i = 0; i < charts.size(); ++i) m_cards[i]->setChart(charts[i]);
  setFixedHeight(heightFor(charts));
  // The page is brought within the new number of cards before the offset is computed from it: page
  // 4 becomes 2 when three cards are left, and 0 when there are none.
  setPage(std::min(m_page, std::max(0, int(m_cards.size()) - 1)));
  m_offset = m_page * double(pageWidth());
  place();
}

void ProductChartsCarousel::reset() {
  // The slide and the drag end first, or their next step would overwrite the offset set below.
  m_slide->stop();
  m_dragFrom.reset();
  setPage(0);
  m_offset = 0;
  place();
}

int ProductChartsCarousel::pageWidth() const {
  return qRound(width() * kPageShare);
}

void ProductChartsCarousel::move(int delta) {
  // A delta of 0, or one past either end, keeps the page and slides back to its exact place, which
  // is how a short swipe snaps back.
  const int target = std::clamp(m_page + delta, 0, std::max(0, int(m_cards.size()) - 1));
  setPage(target);
  slideTo(target * double(pageWidth()));
}

void ProductChartsCarousel::setPage(int page) {
  // The arrows are rendered even when the page stays the same, because setCharts may have changed
  // the number of cards and so whether there is a next one.
  if (page == m_page) return renderArrows();
  m_page = page;
  renderArrows();
}

void ProductChartsCarousel::slideTo(double offset) {
  m_slide->stop();
  const int duration = Theme::of(this).motion.pageMove;
  // Without a duration, or while not visible, the offset jumps to its end at once. Otherwise the
  // slide starts from the current offset, so a click during a slide goes on from where the cards
  // are.
  if (duration <= 0 || !isVisible()) {
    m_offset = offset;
    place();
    return;
  }
  m_slide->setDuration(duration);
  m_slide->setStartValue(m_offset);
  m_slide->setEndValue(offset);
  m_slide->start();
}

void ProductChartsCarousel::renderArrows() {
  // With no cards the last index is -1, so both arrows lose their action.
  const struct {
    delmora::DIconButton* arrow;
    bool enabled;
    int delta;
  } arrows[] = {{m_previous, m_page > 0, -1}, {m_next, m_page < int(m_cards.size()) - 1, +1}};
  for (const auto& a : arrows) {
    if (a.enabled) {
      a.arrow->setAction([this, delta = a.delta] { move(delta); });
      a.arrow->setToolTip(u"Passar grafico"_s);
    } else {
      a.arrow->clearAction();
      a.arrow->setToolTip(QString());
    }
  }
}

void ProductChartsCarousel::place() {
  const bool paged = isPaged();
  m_previous->setVisible(paged);
  m_next->setVisible(paged);
  m_viewport->setGeometry(rect());
  const int count = int(m_cards.size());
  if (!paged) {
    const double share = count ? double(width() - kCarouselRowGap * (count - 1)) / count : 0;
    for (int i = 0; i < count; ++i) {
      // Both edges are rounded from exact positions, so rounding errors don't add up. Five cards
      // in 1200 px have a share of 233.6: the second runs from 242 to 475 and the last ends at
      // exactly 1200.
      const int left = qRound(i * (share + kCarouselRowGap)),
                right = qRound(i * (share + kCarouselRowGap) + share);
      m_cards[i]->setGeometry(left, 0, right - left, height());
    }
    return;
  }
  const int page = pageWidth();
  // Centres the current page. At 1000 wide a page is 880, so at offset 0 the first card starts at
  // 60 + 6 = 66 and the second at 946, leaving 54 px of it in sight.
  const double first = (width() - page) / 2.0 - m_offset;
  for (int i = 0; i < count; ++i)
    m_cards[i]->setGeometry(qRound(first + i * double(page)) + kPageMargin, 0,
                            page - 2 * kPageMargin, height());
  const QSize arrow = m_previous->sizeHint();
  const int y = (height() - arrow.height()) / 2;
  m_previous->setGeometry(QRect(QPoint(0, y), arrow));
  m_next->setGeometry(QRect(QPoint(width() - arrow.width(), y), arrow));
  // The viewport fills the whole widget, so the arrows have to lie above it to be seen and
  // clicked.
  m_previous->raise();
  m_next->raise();
}

void ProductChartsCarousel::resizeEvent(QResizeEvent*) {
  // A new width moves the pages: the current one stays in place.
  m_slide->stop();
  // Page 2 sits at 1408 when the width is 800 and at 1760 when it is 1000.
  m_offset = m_page * double(pageWidth());
  place();
}

void ProductChartsCarousel::mousePressEvent(QMouseEvent* event) {
  if (!isPaged() || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_slide->stop();
  m_dragFrom = event->position().x();
  // Moves are measured from the press, not from the previous move, so both the pointer's x and the
  // scroll at that moment are kept.
  m_dragOffset = m_offset;
}

void ProductChartsCarousel::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragFrom) return QWidget::mouseMoveEvent(event);
  const double last = std::max(0, int(m_cards.size()) - 1) * double(pageWidth());
  // Dragging left raises the offset: a press at 500 moved to 400 adds 100. The clamp stops the
  // drag at the first and the last page.
  m_offset = std::clamp(m_dragOffset - (event->position().x() - *m_dragFrom), 0.0, last);
  place();
}

void ProductChartsCarousel::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragFrom) return QWidget::mouseReleaseEvent(event);
  const double moved = *m_dragFrom - event->position().x();
  m_dragFrom.reset();
  const double threshold = pageWidth() * kSwipeShare;
  // With pages of 880 the threshold is 176: a swipe of 200 to the left goes to the next page and
  // one of 100 slides back. A longer swipe still turns a single page.
  move(moved > threshold ? 1 : moved < -threshold ? -1 : 0);
}
