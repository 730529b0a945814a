/*
 * Builds the amber notice that explains how to generate the ICMS apuracao before the final SPED:
 * texts and chips on one side, a drawn sketch of the ERP's menu on the other. The guide's
 * constructor creates everything once, and a SwitchLayout then places the two sides according to
 * the width. The sketch holds no state and takes its colours and fonts from the theme at every
 * paint. The three menu captions come from shared functions, so the chips, the sketch and its
 * accessible name show the same path.
 */
#include "app/features/sped/view/sped_apuracao_guide.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "app/theme/tone_colors.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// Compared with the width inside the padding, which is 28 less than the guide's own.
constexpr int kSideBySideFrom = 760;
constexpr int kPictureWidth = 360;
constexpr int kPadding = 14;

// The ERP's menu path to its ICMS apuracao, as the chips and the picture show it.
const QString& menuFiscal() {
  // Created on the first call and kept, so the reference stays valid after the function returns.
  static const QString text = u"Fiscal"_s;
  return text;
}
const QString& menuApuracaoDeIcms() {
  static const QString text = u"Apuracao de ICMS"_s;
  return text;
}
const QString& menuApuracaoDoIcms() {
  static const QString text = u"Apuracao do ICMS"_s;
  return text;
}

// The weight is captured by value, because the label keeps the function after this call has ended.
// The label has no parent yet; the layout it is added to gives it one.
ThemedLabel* paragraph(const QString& text, int weight) {
  auto* label = new ThemedLabel(text, [weight](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(weight), paletteAt(w).textPrimary};
  });
  label->setWordWrap(true);
  return label;
}

}  // namespace

SpedApuracaoPicture::SpedApuracaoPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedApuracaoPicture"_s);
  // The drawing uses fixed vertical positions and needs this height: the last form row ends at 40
  // + 4 * 32 + 18 = 186.
  setFixedHeight(220);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Painted text cannot be read by a screen reader, so the path is given here as well.
  setAccessibleName(menuFiscal() + u" > "_s + menuApuracaoDeIcms() + u" > "_s +
                    menuApuracaoDoIcms());
}

void SpedApuracaoPicture::paintEvent(QPaintEvent*) {
  const AppDelmoraColors p = paletteAt(this);
  const Theme& theme = Theme::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel inwards puts the one-pixel border on pixel centres, so it is drawn sharp and
  // inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(frame, 8, 8);
  // Keeps the square fills of the title bar and the menu from covering the rounded corners.
  painter.setClipPath(clip);
  painter.fillRect(rect(), p.surface);
  // The ERP window's title bar, its menu column with the path opened, and the apuracao's form.
  const qreal menu = std::max(150.0, width() * 0.42);
  painter.fillRect(QRectF(0, 0, width(), 26), p.brand);
  // The menu takes 42% of the width but at least 150: 151.2 at a width of 360, and 150 at 300.
  painter.fillRect(QRectF(0, 26, menu, height() - 26), withOpacity(p.inputFill, 0.9));
  const QString items[] = {menuFiscal(), menuApuracaoDeIcms(), menuApuracaoDoIcms()};
  // Set before the loop, because the captions are shortened by the metrics of the painter's
  // current font.
  painter.setFont(theme.text.labelSmall.font(600));
  const QColor critique = toneColor(Tone::FixedAmber, this);
  for (int i = 0; i < 3; ++i) {
    // Each level starts 8 further right and is 8 narrower, so all three end at menu - 6.
    const QRectF item(6 + i * 8, 36 + i * 30, menu - 12 - i * 8, 24);
    painter.setPen(Qt::NoPen);
    // The last entry is the one to open, so it alone gets the amber tone.
    painter.setBrush(i == 2 ? withOpacity(critique, 0.22) : withOpacity(p.border, 0.5));
    painter.drawRoundedRect(item, 5, 5);
    painter.setPen(i == 2 ? critique : p.textPrimary);
    // The text is inset by 6 and 4, so a caption may be as wide as the item less 10 before it is
    // cut with an ellipsis.
    painter.drawText(
        item.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(items[i], Qt::ElideRight, int(item.width()) - 10));
  }
  // The loop leaves the caption's pen set, which would outline the bars of the form.
  painter.setPen(Qt::NoPen);
  const qreal form = menu + 14;
  for (int row = 0; row < 5; ++row) {
    const qreal y = 40 + row * 32;
    painter.setBrush(withOpacity(p.textSecondary, 0.25));
    painter.drawRoundedRect(QRectF(form, y + 4, 48, 8), 4, 4);
    painter.setBrush(withOpacity(p.inputFill, 1));
    // The field starts 56 after its label and ends 14 before the right edge, whatever the width.
    painter.drawRoundedRect(QRectF(form + 56, y, width() - form - 70, 18), 4, 4);
  }
  // The border is centred on the clip's own path, so its outer half would be cut off if clipping
  // stayed on.
  painter.setClipping(false);
  // Without this the last field's brush would fill the whole frame and hide the drawing.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(p.border, 1));
  painter.drawRoundedRect(frame, 8, 8);
}

SpedIcmsApuracaoGuide::SpedIcmsApuracaoGuide(QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const QColor critique = toneColor(Tone::FixedAmber, w);
            return BoxLook{withOpacity(critique, 0.08), withOpacity(critique, 0.32), 8};
          },
          parent) {
  setObjectName(u"spedApuracaoGuide"_s);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  // A widget of its own for the switching layout, so the padding stays with the outer one.
  auto* inside = new QWidget;
  m_sides = new SwitchLayout(kSideBySideFrom, 16, inside);
  m_sides->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(inside);

  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  const auto amber = [](const QWidget* w) { return toneColor(Tone::FixedAmber, w); };
  titleRow->addWidget(new ThemedIcon(icon::accountBalanceWalletOutlined.toString(), 20, amber));
  auto* title = new ThemedLabel(u"Gerar apuracao do ICMS no Trelmo ERP"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  });
  title->setWordWrap(true);
  // The stretch gives the title the rest of the row, so it wraps there while the icon keeps its
  // size.
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);
  column->addWidget(paragraph(
      u"O bloco E usa os valores da apuracao do ICMS. Durante o mes a consolidacao pode servir como previa, mas para gerar o SPED final a apuracao precisa ser calculada no fechamento do periodo, depois dos documentos do mes estarem completos."_s,
      400));
  column->addWidget(paragraph(
      u"Se o registro E110 aparecer sem debitos, creditos ou ICMS a recolher, gere ou revise essa apuracao no Trelmo ERP antes de transmitir o arquivo."_s,
      700));
  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(6, 6, chips);
  wrap->setRowAlignment(Qt::AlignVCenter);
  wrap->addWidget(new StatusChip(u"Obrigatorio no SPED final"_s, Tone::Danger));
  const QString path[] = {menuFiscal(), menuApuracaoDeIcms(), menuApuracaoDoIcms()};
  for (int i = 0; i < 3; ++i) {
    // An arrow goes before every chip but the first, so the path neither starts nor ends with one.
    if (i > 0) wrap->addWidget(new ThemedIcon(icon::chevronRightRounded.toString(), 16, amber));
    wrap->addWidget(new StatusChip(path[i], Tone::FixedAmber));
  }
  column->addWidget(chips);
  // Takes up spare height, so the texts stay at the top when the picture beside them is taller.
  column->addStretch(1);
  m_sides->addWidget(texts, 1);

  m_picture = new SpedApuracaoPicture;
  m_picture->setMinimumWidth(0);
  m_sides->addWidget(m_picture, 0);
  setAccessibleName(title->text());
}

// Asks the layout with the width of the inner widget it sits in, the one it arranges itself by;
// the guide's own width would be too large by the padding.
bool SpedIcmsApuracaoGuide::picturesBeside() const {
  return m_sides->isRowAt(m_sides->parentWidget()->width());
}
