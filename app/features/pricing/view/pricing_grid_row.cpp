#include "app/features/pricing/view/pricing_grid_row.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

#include "app/features/pricing/model/pricing_texts.h"
#include "app/features/pricing/view/pricing_status_color.h"
#include "app/features/products/view/product_table_row.h"
#include "app/helpers/date_text.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kCellPadding = 6;

int widthOf(PricingColumn column) {
  return kPricingColumnWidths[std::size_t(column)];
}

bool rightAligned(PricingColumn column) {
  return column == PricingColumn::Previous || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

bool emphasised(PricingColumn column) {
  return column == PricingColumn::Product || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

bool isText(int column) {
  return column != int(PricingColumn::Select) && column != int(PricingColumn::Status) &&
         column != int(PricingColumn::Action);
}

// A fixed-width cell around `content`, padded on both sides.
QWidget* cell(PricingColumn column, QWidget* content, Qt::Alignment alignment) {
  auto* box = new QWidget;
  box->setFixedWidth(widthOf(column));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(kCellPadding, 0, kCellPadding, 0);
  layout->addWidget(content, 1, alignment);
  return box;
}

// A small dot in the status colour with a soft glow of the same colour.
class PricingStatusBadge final : public QWidget {
 public:
  PricingStatusBadge() { setFixedSize(24, 24); }
  void setStatus(const QString& status) {
    if (status == m_status && !toolTip().isEmpty()) return;
    m_status = status;
    setToolTip(pricingStatusLabel(status));
    setAccessibleName(pricingStatusLabel(status));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = pricingStatusIndicatorColor(m_status, paletteAt(this));
    const QPointF centre = QRectF(rect()).center();
    QRadialGradient glow(centre, 11);
    glow.setColorAt(0, delmora::withOpacity(color, 0.45));
    glow.setColorAt(1, delmora::withOpacity(color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 11, 11);
    painter.setBrush(color);
    painter.drawEllipse(centre, 5, 5);
  }

 private:
  QString m_status;
};

QString orDash(const QString& text) {
  return text.isEmpty() ? u"-"_s : text;
}

}  // namespace

PricingApproveButton::PricingApproveButton(QWidget* parent) : DPressable(parent) {
  setFixedSize(108, 28);
  setApproving(false);
}

void PricingApproveButton::setApproving(bool approving) {
  if (approving == m_approving && !toolTip().isEmpty()) return;
  m_approving = approving;
  setToolTip(approving ? u"Aprovando preco"_s : u"Aprovar preco"_s);
  setAccessibleName(toolTip());
  refresh();
  update();
}

QString PricingApproveButton::label() const {
  return loading() ? u"..."_s : u"Aprovar"_s;
}

void PricingApproveButton::paintEvent(QPaintEvent*) {
  constexpr qreal kRadius = 6, kIcon = 16, kGap = 6;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const delmora::ColorScheme& colors = Theme::of(this).colors;
  const QRectF box(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors.primary);
  painter.drawRoundedRect(box, kRadius, kRadius);
  if (const qreal layer = feedbackOpacity(0.16, 0.10); layer > 0) {
    painter.setBrush(delmora::withOpacity(colors.onPrimary, layer));
    painter.drawRoundedRect(box, kRadius, kRadius);
  }
  const QFont font = Theme::of(this).text.labelMedium.font(700);
  const QString text = label();
  const qreal content = kIcon + kGap + QFontMetricsF(font).horizontalAdvance(text);
  const qreal x = box.left() + (box.width() - content) / 2;
  const QRectF mark(x, box.center().y() - kIcon / 2, kIcon, kIcon);
  if (loading())
    delmora::paintSpinner(painter, mark.adjusted(1, 1, -1, -1), colors.onPrimary, 2,
                          spinnerPhase());
  else
    delmora::Icons::paint(painter, delmora::icon::checkCircle, mark, kIcon, colors.onPrimary);
  painter.setFont(font);
  painter.setPen(colors.onPrimary);
  painter.drawText(QRectF(x + kIcon + kGap, box.top(), content, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
  if (hasFocus())
    delmora::paintFocusRing(painter, box.adjusted(3, 3, -3, -3), kRadius - 3, colors.onPrimary);
}

PricingGridRow::PricingGridRow(PricingRowActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setFixedHeight(kPricingRowHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kPricingGridPadding, 0, kPricingGridPadding, 0);
  row->setSpacing(0);
  for (int i = 0; i < kPricingColumnCount; ++i) {
    const auto column = PricingColumn(i);
    if (column == PricingColumn::Select) {
      m_check = new QCheckBox;
      connect(m_check, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_content.price.awaitingReview() && m_actions.toggleSelected)
          m_actions.toggleSelected(m_content.price.id, ticked);
      });
      row->addWidget(cell(column, m_check, Qt::AlignCenter));
    } else if (column == PricingColumn::Status) {
      m_badge = new PricingStatusBadge;
      row->addWidget(cell(column, m_badge, Qt::AlignCenter));
    } else if (column == PricingColumn::Action) {
      m_approve = new PricingApproveButton;
      m_approve->setAction([this]() -> QCoro::Task<> {
        if (m_actions.approve) co_await m_actions.approve(m_content.price);
      });
      row->addWidget(cell(column, m_approve, Qt::AlignLeft | Qt::AlignVCenter));
    } else {
      auto* label = new QLabel;
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
      label->setAlignment((rightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter);
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      m_labels[i] = label;
      row->addWidget(cell(column, label, {}));
    }
  }
  row->addStretch(1);
}

void PricingGridRow::setContent(PricingRowContent content) {
  m_content = std::move(content);
  const PricingPriceReturn& price = m_content.price;
  const double delta = price.releasedPrice - price.previousPrice;
  m_texts[int(PricingColumn::Product)] =
      pricingProductLabel(price.productDescription, price.productCode);
  m_texts[int(PricingColumn::Ean)] = price.barcode;
  m_texts[int(PricingColumn::Branch)] = price.branchName;
  m_texts[int(PricingColumn::Group)] = m_content.groupLabel;
  m_texts[int(PricingColumn::Subgroup)] = m_content.subgroupLabel;
  m_texts[int(PricingColumn::Previous)] = money(price.previousPrice);
  m_texts[int(PricingColumn::Released)] = money(price.releasedPrice);
  m_texts[int(PricingColumn::Delta)] = delta == 0 ? QString() : money(delta);
  m_texts[int(PricingColumn::Returned)] =
      price.returnedAt ? formatDateTimeShort(price.returnedAt->toLocalTime()) : QString();
  applyTexts();

  const bool awaiting = price.awaitingReview();
  m_check->setChecked(m_content.selected);
  m_check->setEnabled(awaiting);
  static_cast<PricingStatusBadge*>(m_badge)->setStatus(price.status);
  m_approve->setVisible(awaiting);
  m_approve->setApproving(m_content.approving);
  update();
}

QColor PricingGridRow::cellColor(PricingColumn column) const {
  const AppDelmoraColors p = paletteAt(this);
  if (column == PricingColumn::Delta) {
    const double delta = m_content.price.releasedPrice - m_content.price.previousPrice;
    // Up is a warning to the shop, down a gain to its customers.
    if (delta == 0) return p.textMuted;
    return delta > 0 ? p.warning : p.success;
  }
  return emphasised(column) ? p.textPrimary : p.textSecondary;
}

void PricingGridRow::applyTexts() {
  const Theme& theme = Theme::of(this);
  for (int i = 0; i < kPricingColumnCount; ++i) {
    QLabel* label = m_labels[i];
    if (!label) continue;
    const auto column = PricingColumn(i);
    QFont font = theme.text.bodySmall.font(emphasised(column) ? 900 : 700);
    if (label->font() != font) label->setFont(font);
    const QColor color = cellColor(column);
    if (label->palette().color(QPalette::WindowText) != color) {
      QPalette colors = label->palette();
      colors.setColor(QPalette::WindowText, color);
      label->setPalette(colors);
    }
    const QString full = orDash(m_texts[i]);
    const QString shown =
        QFontMetrics(font).elidedText(full, Qt::ElideRight, widthOf(column) - 2 * kCellPadding);
    label->setText(shown);
    label->setToolTip(shown == full ? QString() : full);
  }
}

QString PricingGridRow::cellText(PricingColumn column) const {
  return isText(int(column)) ? orDash(m_texts[int(column)]) : QString();
}

QLabel& PricingGridRow::cellLabel(PricingColumn column) const {
  return *m_labels[int(column)];
}

QColor PricingGridRow::fill() const {
  if (m_content.even) return Qt::transparent;
  return delmora::withOpacity(paletteAt(this).inputFill, 0.45);
}

void PricingGridRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill());
  painter.fillRect(QRect(0, 0, width(), 1), paletteAt(this).border);
}

bool PricingGridRow::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    m_check->setPalette(checkBoxPalette(m_check->palette(), paletteAt(this)));
    applyTexts();
  }
  return QWidget::event(event);
}

PricingGridHeader::PricingGridHeader(std::function<void(bool)> toggleAllVisible, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(kPricingHeaderHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kPricingGridPadding, 0, kPricingGridPadding, 0);
  row->setSpacing(0);
  static const QString titles[kPricingColumnCount] = {
      QString(),     u"Produto"_s,  u"EAN"_s,  u"Filial"_s,    u"Grupo"_s,  u"Subgrupo"_s,
      u"Anterior"_s, u"Liberado"_s, u"Dif."_s, u"Retornado"_s, u"Status"_s, u"Acao"_s};
  m_check = new QCheckBox;
  m_check->setObjectName(u"pricingSelectAll"_s);
  connect(m_check, &QCheckBox::clicked, this, std::move(toggleAllVisible));
  row->addWidget(cell(PricingColumn::Select, m_check, Qt::AlignCenter));
  for (int i = 1; i < kPricingColumnCount; ++i) {
    const auto column = PricingColumn(i);
    auto* title = new QLabel(titles[i]);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const Qt::Alignment horizontal = rightAligned(column)              ? Qt::AlignRight
                                     : column == PricingColumn::Status ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
    title->setAlignment(horizontal | Qt::AlignVCenter);
    m_titles.append(title);
    row->addWidget(cell(column, title, {}));
  }
  row->addStretch(1);
}

void PricingGridHeader::setAllVisibleSelected(bool ticked) {
  m_check->setChecked(ticked);
}

QStringList PricingGridHeader::titles() const {
  QStringList texts;
  for (const QLabel* title : m_titles) texts << title->text();
  return texts;
}

void PricingGridHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteAt(this).surfaceRaised);
}

bool PricingGridHeader::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) {
    const AppDelmoraColors p = paletteAt(this);
    m_check->setPalette(checkBoxPalette(m_check->palette(), p));
    const QFont font = Theme::of(this).text.labelSmall.font(800);
    for (QLabel* title : std::as_const(m_titles)) {
      title->setFont(font);
      QPalette colors = title->palette();
      colors.setColor(QPalette::WindowText, p.textSecondary);
      title->setPalette(colors);
      // Cut with an ellipsis should a title outgrow its column in another type size.
      const int room = title->parentWidget()->width() - 2 * kCellPadding;
      title->setToolTip(QFontMetrics(font).horizontalAdvance(title->text()) > room ? title->text()
                                                                                   : QString());
    }
  }
  return QWidget::event(event);
}
