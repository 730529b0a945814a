/*
 * Builds one reusable row widget whose column boxes hold the wide and the compact variants of
 * their contents side by side, and shows the variant that the current layout calls for. The
 * constructor creates the widgets once; setContent then stores a product, reapplies the layout if
 * needed, fills the labels and controls, and refits the height. User actions go the other way,
 * from the check boxes, the switch or a left click on the row to the callbacks in m_actions, with
 * the product stored at that moment. Theme, show and layout events refresh the check box colours
 * and the height between two contents.
 */
#include "app/features/products/view/product_table_row.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

#include "app/features/products/view/product_cell_texts.h"
#include "app/features/products/view/product_row_marks.h"
#include "app/features/products/view/product_tax_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/check_box_palette.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// The veil covers the row with the colour behind at 1 - 0.62 = 0.38, which leaves 0.62 of the row
// to be seen. The fill strength is a separate matter: it thins the input colour that fill() lays
// over the card.
constexpr qreal kInactiveOpacity = 0.62, kInactiveFillStrength = 0.55;
// The identity and condition tooltips, the longer reads of a row, wake up sooner than others.
constexpr std::chrono::milliseconds kSoonToolTip{350};

// Fades an inactive row to how it looks drawn at kInactiveOpacity over what stands behind it.
// The row and its cells paint opaque, so covering them with the colour behind at the remaining
// strength gives those pixels without drawing the whole row into an image on every paint.
class InactiveVeil final : public QWidget {
 public:
  explicit InactiveVeil(QWidget* row) : QWidget(row) {
    // The veil lies over every cell, so without this it would take the clicks and tooltips of the
    // cells and the click that opens the history of an inactive product.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QWidget* row = parentWidget();
    // A row without a parent has nothing behind it, so its own background colour stands in.
    const QWidget* behind = row->parentWidget() ? row->parentWidget() : row;
    QPainter(this).fillRect(rect(), withOpacity(behind->palette().color(behind->backgroundRole()),
                                                1 - kInactiveOpacity));
  }
};

// Captures only the two flags and reads the theme from the widget at each call, so one look gives
// the right font and colours after a theme change.
TextLookOf bodyLook(bool bold, bool secondary) {
  return [bold, secondary](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return TextLook{Theme::of(w).text.bodySmall.font(bold ? 700 : 400),
                    secondary ? p.textSecondary : p.textPrimary};
  };
}

// The Ignored width policy makes the label take the width its column offers, however long its text
// is.
ThemedLabel* oneLine(TextLookOf look) {
  auto* label = new ThemedLabel(QString(), std::move(look));
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

// The order of construction matters: applyLayout reaches the identity's parts by index, the veil
// has to be created after the cells, and m_cellLayouts can be collected only once the layouts
// exist.
ProductTableRow::ProductTableRow(ProductRowActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setAttribute(Qt::WA_Hover);
  m_row = new QHBoxLayout(this);
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(0);

  m_check = new QCheckBox;
  m_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Listens to clicked, which setChecked does not emit, so refilling a pooled row in setContent
  // does not report a selection the user never made.
  connect(m_check, &QCheckBox::clicked, this, [this](bool ticked) {
    if (m_actions.toggleSelection) m_actions.toggleSelection(m_product, ticked);
  });
  cell(ProductColumn::Check, m_check);

  m_identity = new QWidget;
  setToolTipWakeUp(*m_identity, kSoonToolTip);
  auto* identity = new QBoxLayout(QBoxLayout::TopToBottom, m_identity);
  identity->setContentsMargins(0, 0, 0, 0);
  identity->setSpacing(4);
  m_compactInactiveIcon = new ThemedIcon(icon::visibilityOff.toString(), 14, [](const QWidget* w) {
    return paletteAt(w).disabledText;
  });
  m_description = oneLine(bodyLook(true, false));  // the wide layout's two lines
  m_description->setWordWrap(true);
  m_compactDescription = new ElidedText(bodyLook(true, false));
  m_inactiveBadge = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.disabledFill, p.disabledFill, 6};
  });
  auto* badge = new QHBoxLayout(m_inactiveBadge);
  badge->setContentsMargins(6, 2, 8, 2);
  badge->setSpacing(4);
  badge->addWidget(new ThemedIcon(icon::visibilityOff.toString(), 12,
                                  [](const QWidget* w) { return paletteAt(w).disabledText; }));
  badge->addWidget(new ThemedLabel(u"Inativo no Trelmo"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelSmall.font(700), paletteAt(w).disabledText};
  }));
  m_codes = new ElidedText(bodyLook(false, true));
  m_taxes = new QWidget;
  auto* taxes = new WrapLayout(6, 4, m_taxes);
  const QString taxIcon = icon::receiptLongOutlined.toString();
  m_icms = new ProductTaxLabel(u"ICMS"_s, {}, {}, taxIcon);
  m_pisCofins = new ProductTaxLabel(u"PIS/COFINS"_s, {}, {}, taxIcon);
  m_ibsCbs = new ProductTaxLabel(u"IBS/CBS"_s, {}, {}, taxIcon);
  for (QWidget* label : {m_icms, m_pisCofins, m_ibsCbs}) taxes->addWidget(label);
  // With a spacer put in front of these and one behind, the items are 0 spacer, 1 icon, 2 wide
  // description, 3 compact description, 4 badge, 5 codes, 6 taxes, 7 spacer. applyLayout sets
  // stretches by these numbers, so a part added or moved here means changing them there.
  for (QWidget* part :
       {static_cast<QWidget*>(m_compactInactiveIcon), static_cast<QWidget*>(m_description),
        static_cast<QWidget*>(m_compactDescription), static_cast<QWidget*>(m_inactiveBadge),
        static_cast<QWidget*>(m_codes), m_taxes})
    identity->addWidget(part);
  // Spacers that centre the wide identity's lines in a row made higher by another cell.
  identity->insertStretch(0, 0);
  identity->addStretch(0);
  cell(ProductColumn::Product, m_identity);

  m_lc = new Lc224StatusDot;
  cell(ProductColumn::Lc, m_lc);
  m_condition = new ProductConditionIcon;
  setToolTipWakeUp(*m_condition, kSoonToolTip);
  cell(ProductColumn::Condition, m_condition);

  auto* changes = new QWidget;
  auto* changesColumn = new QVBoxLayout(changes);
  changesColumn->setContentsMargins(0, 0, 0, 0);
  m_changes = oneLine(bodyLook(false, false));  // two lines in the wide layout
  m_noChanges = new ElidedText(bodyLook(false, true));
  changesColumn->addWidget(m_changes);
  changesColumn->addWidget(m_noChanges);
  cell(ProductColumn::Changes, changes);

  m_sent = new ElidedText(bodyLook(false, false));
  cell(ProductColumn::Sent, m_sent);
  m_received = new ElidedText(bodyLook(false, false));
  cell(ProductColumn::Received, m_received);
  m_branch = new ElidedText(bodyLook(false, false));
  cell(ProductColumn::Branch, m_branch);

  // The two controls of the do-not-send mark share this cell and the same callback. applyLayout
  // shows one of them, while setContent gives both the same state.
  m_blockCell = new QWidget;
  auto* block = new QHBoxLayout(m_blockCell);
  block->setContentsMargins(0, 0, 0, 0);
  m_switch = new delmora::DSwitchToggle(QString());
  m_blockCheck = new QCheckBox;
  m_blockCheck->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  block->addWidget(m_switch);
  block->addWidget(m_blockCheck);
  block->addStretch(1);
  connect(m_switch, &delmora::DSwitchToggle::changed, this, [this](bool blocked) {
    if (m_actions.setBlocked) m_actions.setBlocked(m_product, blocked);
  });
  connect(m_blockCheck, &QCheckBox::clicked, this, [this](bool blocked) {
    if (m_actions.setBlocked) m_actions.setBlocked(m_product, blocked);
  });
  cell(ProductColumn::Blocked, m_blockCell);

  // The cells keep their widths; a wider row leaves the room after the last one.
  m_row->addStretch(1);
  // Made last so it stands above every cell.
  m_veil = new InactiveVeil(this);
  m_veil->hide();
  // findChildren lists a parent before its descendants and leaves out the row itself, so walking
  // it backwards collects inner layouts before outer ones, without m_row.
  const QList<QWidget*> parts = findChildren<QWidget*>();
  for (auto part = parts.crbegin(); part != parts.crend(); ++part)
    if ((*part)->layout()) m_cellLayouts.append((*part)->layout());
  // Gives the cells a width and picks the visible variants before the first content arrives.
  applyLayout(ProductTableLayout::of(false));
  applyCheckColors();
}

// The column's number is the index in m_cells, while the place in the row comes from the order of
// the calls. Each index below kProductColumnCount needs its box, because applyLayout goes through
// them all without a null test.
QWidget* ProductTableRow::cell(ProductColumn column, QWidget* content) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // Marks of a fixed size stand at the left under their header, as texts do.
  const bool mark = content->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
  // Content without an alignment fills its box, which gives texts the whole column to elide or
  // wrap in.
  layout->addWidget(content, 0, mark ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
  m_cells[static_cast<int>(column)] = box;
  m_row->addWidget(box);
  return box;
}

// Switches every part that depends on the layout alone. The inactive icon and badge depend on the
// product too, so setContent shows or hides them afterwards.
void ProductTableRow::applyLayout(const ProductTableLayout& layout) {
  m_wide = layout.wide;
  for (int i = 0; i < kProductColumnCount; ++i) {
    const int width = layout.widths[i];
    // A width of 0 means the layout has no such column.
    m_cells[i]->setVisible(width > 0);
    m_cells[i]->setFixedWidth(width);
    m_cells[i]->layout()->setContentsMargins(0, 0, layout.cellGap, 0);
  }
  // The first cell's gap is its left padding instead, so the check box clears the row's edge.
  m_cells[0]->layout()->setContentsMargins(layout.cellGap, 0, 0, 0);
  // Wide stacks the parts and lets the two end spacers share the spare height equally. Compact
  // puts them in one line, where the description and the codes share the remaining width 5 to 3:
  // 160 px become 100 and 60, unless one of them needs more.
  auto* identity = static_cast<QBoxLayout*>(m_identity->layout());
  identity->setDirection(m_wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  identity->setSpacing(m_wide ? 4 : 6);
  identity->setStretch(0, m_wide ? 1 : 0);
  identity->setStretch(2, 0);
  identity->setStretch(3, m_wide ? 0 : 5);
  identity->setStretch(5, m_wide ? 0 : 3);
  identity->setStretch(7, m_wide ? 1 : 0);
  // In the stacked direction an unaligned badge would stretch across the whole column.
  identity->setAlignment(m_inactiveBadge, m_wide ? Qt::AlignLeft : Qt::Alignment());
  m_description->setVisible(m_wide);
  m_compactDescription->setVisible(!m_wide);
  m_taxes->setVisible(m_wide);
  m_switch->setVisible(m_wide);
  m_blockCheck->setVisible(!m_wide);
  m_minHeight = layout.minRowHeight;
  m_contentWidth = layout.contentWidth();
  if (m_wide) {
    // Two lines are the most the description may add to the row: at a line spacing of 16 it stops
    // at 32 px.
    m_description->setMaximumHeight(2 * m_description->fontMetrics().lineSpacing());
    // These margins are part of what totalHeightForWidth returns, so fitHeight does not add them
    // again.
    m_row->setContentsMargins(0, 10, 0, 10);
  } else {
    // The compact height is settled here, since fitHeight leaves compact rows alone.
    setFixedHeight(layout.minRowHeight);
    m_description->setMaximumHeight(QWIDGETSIZE_MAX);
    m_row->setContentsMargins(0, 0, 0, 0);
  }
}

void ProductTableRow::setContent(const ProductIntegration& product,
                                 const ProductTableLayout& layout, bool ticked, bool marked) {
  // Stored first, because inactive() reads it below.
  m_product = product;
  // Comes before the texts, since their wording follows m_wide. The layout is applied again when
  // its wide flag differs from the row's or the first cell has no width; otherwise the cells keep
  // the sizes they have.
  if (layout.wide != m_wide || m_cells[0]->width() == 0) applyLayout(layout);
  const bool isInactive = inactive();
  m_check->setChecked(ticked);
  m_check->setEnabled(!isInactive);

  m_compactInactiveIcon->setVisible(!m_wide && isInactive);
  m_inactiveBadge->setVisible(m_wide && isInactive);
  m_description->setText(product.description);
  m_compactDescription->setText(product.description);
  const QString codeLine = m_wide ? productCodeLine(product) : productShortCodeLine(product);
  m_codes->setText(codeLine);
  m_identity->setToolTip(productIdentityTooltip(product, codeLine));
  m_icms->setContent(product.icmsDescription, product.icmsReturnStatus);
  m_pisCofins->setContent(product.pisCofinsDescription, product.pisCofinsReturnStatus);
  m_ibsCbs->setContent(product.ibsCbsDescription, product.ibsCbsReturnStatus);

  m_lc->setActive(product.lc224Active);
  m_condition->setCondition(product.condition);

  QString changes;
  // Wide lists at most two changes: A, B and C give "- A" and "- B" on two lines, and C is left
  // out. Compact takes its one line from compactChangesText.
  if (m_wide) {
    QStringList lines;
    for (const QString& change : product.changes.mid(0, 2)) lines.append(u"- "_s + change);
    changes = product.changes.isEmpty() ? u"Sem alteracoes"_s : lines.join(u'\n');
  } else {
    changes = compactChangesText(product);
  }
  const bool hasChanges = !product.changes.isEmpty();
  // Two labels take turns because the text for no changes has the secondary colour and elides.
  m_changes->setVisible(hasChanges);
  m_noChanges->setVisible(!hasChanges);
  if (hasChanges)
    m_changes->setText(changes);
  else
    m_noChanges->setText(changes);
  // Only the compact line repeats itself as a tooltip; an empty string clears the one left by an
  // earlier compact content.
  m_changes->setToolTip(m_wide ? QString() : changes);
  m_noChanges->setToolTip(m_wide ? QString() : changes);

  m_sent->setText(sentTimeLabel(product));
  m_received->setText(receivedTimeLabel(product));
  m_branch->setText(product.branch);

  // An inactive product shows as marked whatever the caller passed, and its controls are locked.
  // The tooltip gets the two flags apart, so it can still tell the cases from each other.
  const bool shownMarked = marked || isInactive;
  m_switch->setValue(shownMarked);
  m_switch->setFieldEnabled(!isInactive);
  m_blockCheck->setChecked(shownMarked);
  m_blockCheck->setEnabled(!isInactive);
  m_blockCell->setToolTip(doNotSendTooltip(isInactive, marked));

  m_veil->setVisible(isInactive);
  // Has to follow the texts and visibility set above, as it measures them.
  fitHeight();
  update();
}

void ProductTableRow::fitHeight() {
  if (!m_wide) return;
  // The cells' layouts take the new content first, so the least heights they set on their
  // widgets, which bound the row's measure, are not those of the last content.
  for (QLayout* layout : std::as_const(m_cellLayouts)) layout->activate();
  // Measures at the cells' own total width, not at the row's, which may be wider. With a least
  // height of 104, a measure of 92 gives 104 and one of 130 gives 130. Setting an unchanged height
  // does nothing, so the layout request that leads here does not repeat itself.
  setFixedHeight(std::max(m_minHeight, m_row->totalHeightForWidth(m_contentWidth)));
}

QWidget& ProductTableRow::doNotSendControl() const {
  return m_wide ? static_cast<QWidget&>(*m_switch) : static_cast<QWidget&>(*m_blockCheck);
}

// Reads the labels, so the result is the wording last set: the Product text ends in the long or
// the short code line depending on the layout. The description comes from the wide label, which is
// filled in both layouts. Columns that show only marks or controls give an empty string.
QString ProductTableRow::cellText(ProductColumn column) const {
  switch (column) {
    case ProductColumn::Product:
      return m_description->text() + u'\n' + m_codes->text();
    case ProductColumn::Changes:
      return m_changes->isVisible() ? m_changes->text() : m_noChanges->text();
    case ProductColumn::Sent:
      return m_sent->text();
    case ProductColumn::Received:
      return m_received->text();
    case ProductColumn::Branch:
      return m_branch->text();
    default:
      return {};
  }
}

// For an inactive row the colour is see-through, so it has to be painted over an opaque one. Hover
// changes only the colour of an active row here; paintEvent tints an inactive one itself.
QColor ProductTableRow::fill() const {
  const AppDelmoraColors p = paletteAt(this);
  if (inactive()) return withOpacity(p.inputFill, kInactiveFillStrength);
  return m_hovered ? p.surfaceRaised : p.card;
}

void ProductTableRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The card goes down first because the inactive fill is see-through and the veil counts on
  // opaque pixels beneath it.
  painter.fillRect(rect(), paletteAt(this).card);
  painter.fillRect(rect(), fill());
  if (m_hovered && inactive()) painter.fillRect(rect(), withOpacity(paletteAt(this).border, 0.3));
  // Drawn after the fills, so the separator on the bottom pixel line stays visible in every state.
  painter.fillRect(QRect(0, height() - 1, width(), 1), paletteAt(this).border);
}

void ProductTableRow::mouseReleaseEvent(QMouseEvent* event) {
  // The position test lets the user cancel by dragging off the row before letting go.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      m_actions.showHistory)
    m_actions.showHistory(m_product);
}

void ProductTableRow::enterEvent(QEnterEvent*) {
  m_hovered = true;
  update();
}

void ProductTableRow::leaveEvent(QEvent*) {
  m_hovered = false;
  update();
}

void ProductTableRow::resizeEvent(QResizeEvent*) {
  // The veil is in no layout, so it has to follow the row's size by hand.
  m_veil->setGeometry(rect());
}

bool ProductTableRow::event(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    event->accept();  // so the release that opens the history comes here
    return true;
  }
  if (delmora::ThemeScope::rereadsTheme(*event)) applyCheckColors();
  // Its cells have taken their fonts (on show) or a new size (a text, a font): the row takes the
  // height they need.
  if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) fitHeight();
  return QWidget::event(event);
}

// A palette holds finished colours, unlike the looks that read the theme when asked, so this runs
// again on each theme change. The hidden box is coloured too and is ready when the layout
// switches.
void ProductTableRow::applyCheckColors() {
  for (QCheckBox* box : {m_check, m_blockCheck}) {
    QPalette colors = box->palette();
    box->setPalette(checkBoxPalette(box->palette(), paletteAt(this)));
  }
}
