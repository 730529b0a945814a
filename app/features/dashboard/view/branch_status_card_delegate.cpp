/*
 * Turns a branch into five texts, then measures and paints them as a card. Heights are summed by
 * plain arithmetic behind several caches, while painting runs real box layouts at the size the
 * grid gave the card, so the two must use the same paddings, gaps and line heights. Fonts and
 * colours are built on first use after a theme change, and that step empties the caches, so it has
 * to come before a cached height is read.
 */
#include "app/features/dashboard/view/branch_status_card_delegate.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QPainter>
#include <algorithm>

#include "app/features/common/branch_texts.h"
#include "app/features/common/health_rows.h"
#include "app/helpers/date_text.h"
#include "app/records/branch_config.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/painted_part.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// The card's padding and gaps, the icon's and the dot's sizes.
constexpr int kCardPadX = 14, kCardPadY = 12, kCardLineGap = 6, kCardRowGap = 10, kCardIcon = 22;
// What the name and company cannot use of the inner width: 22 + 2 * 10 = 42 and the dot's side.
constexpr int kBesideCompany = kCardIcon + kStatusDotSide + 2 * kCardRowGap;
// For clamped and wrapped texts this limit holds per font and width, not for the whole cache.
constexpr qsizetype kCardsKnown = 4096;

// How a word-wrapped label lays its text out and draws it, left to right.
constexpr int kWrappedLabel =
    Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextExpandTabs | Qt::TextWordWrap;
// Adds no wrapping flag of its own, so the text breaks into lines as it was measured. It is
// centred vertically because a part can be higher than its text.
constexpr int kWrappedLabelDraw = kWrappedLabel | Qt::AlignVCenter | Qt::TextForceLeftToRight;

// Positions in the list that branchStatusCardTexts returns; its order must stay the same as this
// one.
enum CardText { kCardName, kCardDetail, kCardStatus, kCardCounts, kCardContact };

}  // namespace

QStringList branchStatusCardTexts(const BranchConfig& branch, const QDateTime& now) {
  return {branchDisplayName(branch), branchCompanyDetail(branch), branchStatusText(branch),
          branchPendingText(branch), u"Ultimo contato: "_s + relativeTime(branch.lastSync, now)};
}

// The status has a font but no colour, since it is drawn in the colour of the row's health. The
// two line heights are kept here so that measuring a card needs no font metrics for them.
struct BranchStatusCardDelegate::Looks {
  AppDelmoraColors palette;
  TextLook name, detail, counts, contact;
  QFont status;
  int nameLine = 0, detailLine = 0;
};

// Where the card's parts stand in it, from its top left corner.
struct BranchStatusCardDelegate::Parts {
  // `company` is the box around `name` and `detail`; all three are measured from the card's
  // corner.
  QRect icon, company, name, detail, dot, status, counts, contact;
};

BranchStatusCardDelegate::BranchStatusCardDelegate(const HealthRows& rows, QAbstractItemView* view)
    : CardGridDelegate({{900, 3}, {560, 2}}, 12, view), m_rows(rows) {}

BranchStatusCardDelegate::~BranchStatusCardDelegate() = default;

// Leaves the caches as they are; the next looks() clears them together with building the new
// fonts.
void BranchStatusCardDelegate::themeChanged() {
  m_looks.reset();
}

const BranchStatusCardDelegate::Looks& BranchStatusCardDelegate::looks() const {
  if (m_looks) return *m_looks;
  const QWidget* context = view();
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  const QFont name = widgetFont(theme.text.labelLarge.font(800)),
              small = widgetFont(theme.text.bodySmall.font());
  // Filled by position, so the order must follow the members of Looks. Several neighbours share a
  // type, and a swap of two would still compile.
  const Looks looks{p,
                    {name, p.textPrimary},
                    {small, p.textMuted},
                    {small, theme.colors.onSurfaceVariant},
                    {small, p.textPrimary},
                    name,
                    QFontMetrics(name).lineSpacing(),
                    QFontMetrics(small).lineSpacing()};
  m_looks = std::make_unique<Looks>(looks);
  // The wrapped and clamped texts are keyed by font, but m_heights knows just width and texts and
  // m_rowHeights just version and width. Without the clearing, those two would go on giving
  // heights from the old fonts.
  m_wrapped.clear();
  m_heights.clear();
  m_clamped.clear();
  m_rowHeights.clear();
  return *m_looks;
}

// Returns the text cut to one line, remembered by font and width and then by text. The reference
// points into the cache and may not outlive the next call, which can clear or move the entries;
// paintCard uses it up at once.
const QStringList& BranchStatusCardDelegate::clampedLine(const TextLook& textLook, int width,
                                                         const QString& text) const {
  QHash<QString, QStringList>& known =
      m_clamped[textLook.font.key() + u'@' + QString::number(width)];
  // Emptied whole, even when the text asked for is in it; the code below then works that one out
  // again.
  if (known.size() > kCardsKnown) known.clear();
  auto found = known.constFind(text);
  if (found == known.cend())
    found = known.insert(text, clampedTextLines(text, textLook.font, 1, width));
  return *found;
}

// Height of a text wrapped at `width`, remembered in the same two steps as clampedLine. Cards that
// share a text, such as the same status, measure it once per font and width.
int BranchStatusCardDelegate::wrappedHeight(const QFont& font, int width,
                                            const QString& text) const {
  QHash<QString, int>& known = m_wrapped[font.key() + u'@' + QString::number(width)];
  if (known.size() > kCardsKnown) known.clear();
  auto found = known.constFind(text);
  if (found == known.cend())
    found = known.insert(
        text, QFontMetrics(font).boundingRect(0, 0, width, 2000, kWrappedLabel, text).height());
  return *found;
}

// Answers from the row's last height while its version and the width are unchanged, which spares
// joining the texts into a key. Otherwise cardHeightOf looks the texts up or adds the height up.
int BranchStatusCardDelegate::cardHeight(const QModelIndex& index, int width) const {
  const Looks& look = looks();
  const int row = index.row();
  // Grows to the full row count in one go: asking for row 5 of 40 with nothing stored makes 40
  // entries.
  if (m_rowHeights.size() <= row) m_rowHeights.resize(m_rows.rowCount());
  KnownHeight& known = m_rowHeights[row];
  if (known.version == m_rows.version(row) && known.width == width) return known.height;
  // `known` stays valid during this call because cardHeightOf changes other caches and never
  // m_rowHeights. That is also why it is handed `look` and does not call looks() itself.
  known = {m_rows.version(row), width, cardHeightOf(m_rows.row(row).texts, width, look)};
  return known.height;
}

// Must give the height that the column in layOut needs, so a change to a gap or a part there
// belongs here too. Works from texts alone, so rows with equal texts share an entry.
int BranchStatusCardDelegate::cardHeightOf(const QStringList& texts, int width,
                                           const Looks& look) const {
  if (m_heights.size() > kCardsKnown) m_heights.clear();
  const QString key = QString::number(width) + u'@' + texts.join(QChar(0x1f));
  if (const auto found = m_heights.constFind(key); found != m_heights.cend()) return *found;
  // As the widgets' column laid them out: the name and company beside the icon and the dot (a
  // line each, none for a blank text), then each label at its wrapped height.
  const int inner = width - 2 * kCardPadX, beside = inner - kBesideCompany;
  // The same rule as `line` in layOut: no height for an empty text, or when the icon and dot leave
  // no width.
  const auto lines = [beside](const QString& text, int line) {
    return text.isEmpty() || beside <= 0 ? 0 : line;
  };
  const int company = lines(texts.value(kCardName), look.nameLine) +
                      lines(texts.value(kCardDetail), look.detailLine);
  // With a name line of 20, a detail line of 17 and a dot no higher than 37, this is 24 + 37 = 61.
  // Three labels of 17 then add 3 * (6 + 17) = 69, which makes 130. With no detail the company is
  // 20 high and the icon's 22 counts instead.
  int height = 2 * kCardPadY + std::max({kCardIcon, company, kStatusDotSide});
  for (const auto& [text, font] :
       {std::pair(kCardStatus, look.status), std::pair(kCardCounts, look.counts.font),
        std::pair(kCardContact, look.contact.font)})
    height += kCardLineGap + wrappedHeight(font, inner, texts.value(text));
  m_heights.insert(key, height);
  return height;
}

BranchStatusCardDelegate::Parts BranchStatusCardDelegate::layOut(const QStringList& texts,
                                                                 QSize card) const {
  const Looks& look = looks();
  const int inner = card.width() - 2 * kCardPadX, beside = inner - kBesideCompany;
  const auto line = [beside](const QString& text, int height) {
    return PaintedPart::growing({0, text.isEmpty() || beside <= 0 ? 0 : height},
                                {0, text.isEmpty() || beside <= 0 ? 0 : height});
  };
  const auto label = [&](const QFont& font, const QString& text) {
    const int height = wrappedHeight(font, inner, text);
    return PaintedPart::growing({0, height}, {0, height});
  };
  // The widgets' own layouts, their items standing for the widgets: a card lower than its grid
  // row shares the room out as they did.
  QVBoxLayout column;
  column.setContentsMargins(kCardPadX, kCardPadY, kCardPadX, kCardPadY);
  column.setSpacing(kCardLineGap);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kCardRowGap);
  // Aligned to the top, as the dot is, so that both stay level with the name when the company
  // beside them is higher.
  PaintedPart* icon = PaintedPart::fixed({kCardIcon, kCardIcon}, Qt::AlignTop);
  row->addItem(icon);
  auto* company = new QVBoxLayout;
  company->setContentsMargins(0, 0, 0, 0);
  company->setSpacing(0);
  PaintedPart* name = line(texts.value(kCardName), look.nameLine);
  PaintedPart* detail = line(texts.value(kCardDetail), look.detailLine);
  company->addItem(name);
  company->addItem(detail);
  // The stretch gives the company the width that the icon and dot leave, which pushes the dot to
  // the right edge.
  row->addLayout(company, 1);
  PaintedPart* dot = PaintedPart::fixed({kStatusDotSide, kStatusDotSide}, Qt::AlignTop);
  row->addItem(dot);
  column.addLayout(row);
  PaintedPart* status = label(look.status, texts.value(kCardStatus));
  PaintedPart* counts = label(look.counts.font, texts.value(kCardCounts));
  PaintedPart* contact = label(look.contact.font, texts.value(kCardContact));
  for (PaintedPart* part : {status, counts, contact}) column.addItem(part);
  column.setGeometry(QRect(QPoint(), card));
  // Copied out in the order of the members of Parts. They are all rectangles, so a swapped pair
  // would compile and draw texts in each other's place.
  return {icon->geometry(), company->geometry(), name->geometry(),   detail->geometry(),
          dot->geometry(),  status->geometry(),  counts->geometry(), contact->geometry()};
}

void BranchStatusCardDelegate::paintCard(QPainter& painter, const QRect& card,
                                         const QModelIndex& index) const {
  const HealthRow& shown = m_rows.row(index.row());
  const QStringList& texts = shown.texts;
  const Looks& look = looks();
  const QColor health = toneColor(healthStateTone(shown.health), view());
  const Parts parts = layOut(texts, card.size());
  // Each part as its widget painted itself, in the order they were stacked.
  const auto part = [&](const QRect& rect, const std::function<void(const QRect&)>& paint) {
    paintPart(painter, card, rect, paint);
  };
  part(QRect(QPoint(), card.size()), [&](const QRect& box) {
    paintTintedBox(painter, box, {look.palette.card, look.palette.border, 10});
  });
  part(parts.icon, [&](const QRect& box) {
    delmora::Icons::paint(painter, icon::storeOutlined, box, kCardIcon, health);
  });
  // The name and company inside the widget that held them both.
  part(parts.company, [&](const QRect&) {
    for (const auto& [rect, text, textLook] :
         {std::tuple(parts.name, texts.value(kCardName), look.name),
          std::tuple(parts.detail, texts.value(kCardDetail), look.detail)})
      paintAsWidget(painter, rect.translated(-parts.company.topLeft()), [&] {
        paintClampedLines(painter, QRect(QPoint(), rect.size()),
                          clampedLine(textLook, rect.width(), text), textLook);
      });
  });
  // The glow's many small fills a band at a time: one fill of them all wakes the raster
  // engine's threads, which costs more than the drawing.
  part(parts.dot, [&](const QRect& box) {
    paintInBands(painter, box, [&] { paintStatusDot(painter, box, health); });
  });
  // The status takes the health colour, like the icon and the dot; the other two take theirs from
  // the looks.
  for (const auto& [rect, text, font, colour] :
       {std::tuple(parts.status, texts.value(kCardStatus), look.status, health),
        std::tuple(parts.counts, texts.value(kCardCounts), look.counts.font, look.counts.color),
        std::tuple(parts.contact, texts.value(kCardContact), look.contact.font,
                   look.contact.color)})
    part(rect, [&](const QRect& box) {
      painter.setFont(font);
      painter.setPen(colour);
      painter.drawText(box, kWrappedLabelDraw, text);
    });
  paintFocus(painter, card, index);
}

// Describes the card at the list's present width from the texts and looks that paintCard uses. The
// fields are filled by position, so the order has to follow BranchStatusCardShown.
BranchStatusCardShown BranchStatusCardDelegate::shown(int row) const {
  const HealthRow& shown = m_rows.row(row);
  const QAbstractItemView* list = view();
  const QModelIndex index = list ? list->model()->index(row, 0) : QModelIndex();
  const int width = list ? cardRect(index).width() : 0;
  const Looks& look = looks();
  // The same width as `beside` in layOut: a card 328 wide leaves 328 - 28 - 42 = 258 less the
  // dot's side.
  const int beside = width - 2 * kCardPadX - kBesideCompany;
  return {{shown.texts.value(kCardName), look.name, 1, beside},
          {shown.texts.value(kCardDetail), look.detail, 1, beside},
          shown.texts.value(kCardStatus),
          toneColor(healthStateTone(shown.health), list),
          shown.health,
          shown.texts.value(kCardCounts),
          shown.texts.value(kCardContact)};
}
