/*
 * Builds a scrolling sheet with a painted card on top and a label of text lines below it. The
 * constructor makes the widgets once and schedules a render; `render` then fills the label from
 * `describe`, which subclasses override. Subclasses add their own widgets through `addToSheet` and
 * `setCardAction`.
 */
#include "app/features/common/view/screen_placeholder.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/screen_model.h"
#include "app/helpers/app_helpers.h"
#include "app/state/navigation/view_titles.h"
#include "app/theme/delmora_theme.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {

// The view's title and subtitle on a raised card.
class PlaceholderCard final : public QWidget {
 public:
  PlaceholderCard(QString title, QString detail, QWidget* parent)
      : QWidget(parent), m_title(std::move(title)), m_detail(std::move(detail)) {
    setFixedHeight(160);
    setMaximumWidth(720);
  }

  void setCornerWidget(QWidget* widget) {
    widget->setParent(this);
    m_corner = widget;
    // Placed at once, since the card may already have its size and get no further resize event.
    placeCorner();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { placeCorner(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
    const auto& text = delmora::Theme::of(this).text;
    // Half a pixel in on each side, so the one-pixel border falls on whole pixels instead of
    // blurring across two.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    delmora::paintSoftShadow(painter, card, 16, delmora::withOpacity(p.shadow, 0.4), 2, 8);
    painter.setPen(QPen(p.border, 1));
    painter.setBrush(p.card);
    painter.drawRoundedRect(card, 16, 16);
    painter.setFont(text.titleLarge.font(800));
    painter.setPen(p.textPrimary);
    painter.drawText(card.adjusted(24, 24, -24, -24), Qt::AlignLeft | Qt::AlignTop, m_title);
    painter.setFont(text.bodyMedium.font());
    painter.setPen(p.textSecondary);
    painter.drawText(card.adjusted(24, 64, -24, -24),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_detail);
  }

 private:
  void placeCorner() {
    // Keeps 24 pixels from the right edge: on a card 720 wide, an action 100 wide goes to x = 596.
    if (m_corner) m_corner->move(width() - 24 - m_corner->width(), 20);
  }

  QString m_title, m_detail;
  QWidget* m_corner = nullptr;
};

}  // namespace

// Two branches give "Filiais (2): Centro, Norte"; an empty list gives "Filiais (0): " with nothing
// after it.
QString shownBranchesLine(const QList<BranchConfig>& branches) {
  QStringList names;
  for (const BranchConfig& branch : branches) names.append(branchDisplayName(branch));
  return u"Filiais ("_s + QString::number(branches.size()) + u"): "_s + names.join(u", "_s);
}

ScreenPlaceholder::ScreenPlaceholder(const QString& objectName, MonitorView view, QWidget* parent)
    : ScreenView(parent),
      m_title(viewTitle(view)),
      m_model(new ScreenModel(this)),
      m_scroll(new QScrollArea(this)) {
  setObjectName(objectName);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_scroll);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->viewport()->setAutoFillBackground(false);

  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  // As tall as a real screen, so the stand-in scrolls as they will.
  content->setMinimumHeight(1200);
  m_sheet = new QVBoxLayout(content);
  m_sheet->setContentsMargins(24, 24, 24, 24);
  m_sheet->setSpacing(16);
  m_card = new PlaceholderCard(m_title, viewSubtitle(view), content);
  m_sheet->addWidget(m_card);
  m_shown = new ThemedLabel(
      {},
      [](const QWidget* w) {
        return TextLook{delmora::Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
      },
      content);
  m_shown->setObjectName(QStringLiteral("shownValues"));
  m_shown->setWordWrap(true);
  m_sheet->addWidget(m_shown);
  m_scroll->setWidget(content);
  m_sheet->addStretch(1);
  // Scheduled, not called: during this constructor the virtual `describe` would still be the base
  // one, which returns no lines.
  scheduleRender();
}

// With the card, the lines and the stretch in the sheet the count is 3, so the first widget goes
// in at index 2, and later ones follow in call order.
void ScreenPlaceholder::addToSheet(QWidget* widget) {
  // Before the closing stretch, so the fields stay under the lines.
  m_sheet->insertWidget(m_sheet->count() - 1, widget);
}

// `m_card` is typed as a plain widget because its class is local to these sources. The cast holds
// as long as the constructor puts nothing but a `PlaceholderCard` there.
void ScreenPlaceholder::setCardAction(QWidget* action) {
  static_cast<PlaceholderCard*>(m_card)->setCornerWidget(action);
}

void ScreenPlaceholder::render() {
  m_shown->setText(describe().join(u'\n'));
}
