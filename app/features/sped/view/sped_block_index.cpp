/*
 * Draws a column of clickable tiles, one per block, and reports the code of a clicked tile through
 * the callback given at construction. The index keeps a pool of tiles, grows or shrinks it to the
 * number of blocks and then renders every tile by position. A tile stores the code, status colour
 * and selection it was last given, and its painting, icon and accessible look read that stored
 * state. Clicking does not mark a tile by itself: the mark changes when render is called with
 * another selected code.
 */
#include "app/features/sped/view/sped_block_index.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/features/sped/model/sped_workspace_texts.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

constexpr int kIndexWidth = 286;
constexpr int kBarWidth = 4, kBarHeight = 44;

// Blends linearly per channel, alpha included, so a translucent fill can turn into another one:
// alpha 0.55 towards 0.12 at t = 0.5 gives 0.335.
QColor mix(const QColor& from, const QColor& to, qreal t) {
  const auto at = [t](qreal a, qreal b) { return a + (b - a) * t; };
  return QColor::fromRgbF(float(at(from.redF(), to.redF())), float(at(from.greenF(), to.greenF())),
                          float(at(from.blueF(), to.blueF())),
                          float(at(from.alphaF(), to.alphaF())));
}

}  // namespace

SpedBlockIndexTile::SpedBlockIndexTile(std::function<void(QString)> select, QWidget* parent)
    : QAbstractButton(parent),
      m_select(std::move(select)),
      m_surface(this, QEasingCurve(QEasingCurve::InOutCubic)) {
  setObjectName(u"spedBlockTile"_s);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // The code is read at the click, not captured here, because a tile is reused for other blocks as
  // the list changes.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (m_select) m_select(m_code);
  });
  // A button a reader hears chosen while its block is the one shown; its press is a click.
  delmora::AccessibleLook look = delmora::AccessibleLook::button([this] { click(); });
  // Read when asked, so m_selected must already hold the new value when a change is announced.
  look.selected = [this] { return m_selected; };
  delmora::setAccessibleLook(this, std::move(look));
  auto* row = new QHBoxLayout(this);
  // The left margin of 24 keeps the texts clear of the status bar, which paintEvent draws from x =
  // 10 to 14 and which is no child widget.
  row->setContentsMargins(10 + kBarWidth + 10, 10, 10, 10);
  row->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  m_title = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(900), paletteAt(w).textPrimary};
  });
  texts->addWidget(m_title);
  m_count = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  texts->addWidget(m_count);
  row->addLayout(texts, 1);
  m_icon =
      new ThemedIcon(icon::checkCircle.toString(), 20, [this](const QWidget*) { return m_status; });
  row->addWidget(m_icon, 0, Qt::AlignVCenter);
  setMinimumHeight(kBarHeight + 20);
}

// Blocking critiques alone decide between amber with the warning icon and blue with the check, so
// a block with mere notices stays blue.
void SpedBlockIndexTile::render(const SpedBlock& block, bool selected) {
  m_code = block.code;
  const bool blocking = block.blockingCritiques() != 0;
  m_status = toneColor(blocking ? Tone::FixedAmber : Tone::FixedBlue, this);
  m_title->setText(block.code + u" - "_s + block.name);
  m_count->setText(spedBlockCountLine(block));
  m_icon->setName((blocking ? icon::warningRounded : icon::checkCircle).toString());
  m_icon->update();
  setAccessibleName(m_title->text());
  setAccessibleDescription(m_count->text());
  // m_selected starts false, so a first render as unselected neither announces nor moves anything.
  if (selected != m_selected) {
    m_selected = selected;
    delmora::announceSelectedChange(this);
    // A tile shown for the first time starts in its look; later changes move to it.
    m_surface.moveTo(selected ? 1 : 0, m_rendered ? Theme::of(this).motion.tileSurface : 0);
  }
  m_rendered = true;
  // The status colour can change while the selection stays, and then no animation repaints the
  // tile.
  update();
}

QString SpedBlockIndexTile::titleText() const {
  return m_title->text();
}

QString SpedBlockIndexTile::countLine() const {
  return m_count->text();
}

QString SpedBlockIndexTile::iconName() const {
  return m_icon->name();
}

// The animation value t drives fill, border colour and border width together, while the bar keeps
// the full status colour whether selected or not.
void SpedBlockIndexTile::paintEvent(QPaintEvent*) {
  const AppDelmoraColors p = paletteAt(this);
  const qreal t = m_surface.value();
  const QColor fill = mix(withOpacity(p.inputFill, 0.55), withOpacity(m_status, 0.12), t);
  const QColor border = mix(p.border, m_status, t);
  const qreal width = 1 + 0.5 * t;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(border, width));
  painter.setBrush(fill);
  // The stroke is centred on its path, so the rectangle shrinks by half the pen width, 0.5
  // unselected and 0.75 selected, to keep the border from being cut off at the edges.
  const qreal inset = width / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(m_status);
  painter.drawRoundedRect(QRectF(10, (height() - kBarHeight) / 2.0, kBarWidth, kBarHeight), 2, 2);
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(m_status, 0.6), 1, Qt::DashLine));
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
  }
}

// Return and Enter are turned into clicks here; the other keys, Space among them, keep the base
// class's handling.
void SpedBlockIndexTile::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

SpedBlockIndex::SpedBlockIndex(std::function<void(QString)> select, QWidget* parent)
    : QWidget(parent), m_select(std::move(select)) {
  setObjectName(u"spedBlockIndex"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(12);
  column.addWidget(new SectionTitle(icon::accountTreeOutlined.toString(), u"Indice dos blocos"_s,
                                    u"Azul valido, laranja com criticas."_s));
  auto* tiles = new QWidget;
  m_tileColumn = new QVBoxLayout(tiles);
  m_tileColumn->setContentsMargins(0, 0, 0, 0);
  m_tileColumn->setSpacing(8);
  column.addWidget(tiles);
  column.addWidget(new InlineInfoState(
      icon::infoOutline.toString(),
      u"Os blocos, registros e criticas exibidos aqui vieram do motor SPED. Sem retorno do motor, nada e simulado."_s));
}

// Surplus tiles are deleted from the end and the layout drops them by itself; going from five
// blocks to three keeps the first three tiles. If no block has the selected code, no tile is
// marked.
void SpedBlockIndex::render(const QList<SpedBlock>& blocks, const QString& selectedCode) {
  while (m_tiles.size() > blocks.size()) delete m_tiles.takeLast();
  // New tiles go to the end of both the layout and the list, which keeps their orders equal, and
  // the layout's widget becomes their parent.
  while (m_tiles.size() < blocks.size()) {
    auto* tile = new SpedBlockIndexTile(m_select);
    m_tileColumn->addWidget(tile);
    m_tiles.append(tile);
  }
  for (qsizetype i = 0; i < blocks.size(); ++i)
    m_tiles[i]->render(blocks[i], blocks[i].code == selectedCode);
}

// The width is constant whatever the texts need; only the height comes from the layout.
QSize SpedBlockIndex::sizeHint() const {
  return {kIndexWidth, QWidget::sizeHint().height()};
}
