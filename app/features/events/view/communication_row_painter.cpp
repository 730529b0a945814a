/*
 * Places one communication row's texts, boxes and icons for a given width, then draws them with a
 * QPainter. A single walk down the row serves both uses: lay() gives it a Laid to fill for
 * painting, while height() gives it none and takes only the number. Both go through the same steps
 * and gaps, so the height told to the list agrees with what is painted. Fonts, palette colours and
 * text measures are set in the constructor, so a theme change calls for a new painter.
 */
#include "app/features/events/view/communication_row_painter.h"

#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "app/features/events/model/communication_rows.h"
#include "app/features/events/model/communication_texts.h"
#include "app/features/events/view/communication_icons.h"
#include "app/features/events/view/event_list_card.h"
#include "app/features/events/view/event_row_painting.h"
#include "app/theme/tone_colors.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

constexpr int kTimelinePadX = 14, kTimelinePadY = 12;
constexpr int kTimelineCircle = 36, kTimelineCircleGap = 12;
constexpr int kTimelineGap = 4;        // between the row's lines
constexpr int kTimelineBeforeBox = 4;  // more room above a detail's box
constexpr int kTimelineChipGap = 10;   // between the title and its chip
constexpr int kTimelineChipPadX = 9, kTimelineChipPadY = 5;
// The detail's box: its padding, icon, and the gap under its heading.
constexpr int kTimelineBoxPadX = 12, kTimelineBoxPadY = 10;
constexpr int kTimelineBoxIcon = 18, kTimelineBoxIconGap = 10;

// A detail in its box, at its line height of 1.35: markup only for that, the text stays plain.
QString detailBoxMarkup(const QString& detail) {
  // Escaping comes first, then the newlines become line breaks; in the other order the break tags
  // would themselves be escaped and show as text.
  return u"<div style=\"line-height:135%\">"_s + detail.toHtmlEscaped().replace(u'\n', u"<br>"_s) +
         u"</div>"_s;
}

std::shared_ptr<QTextDocument> detailBoxDocument(const QString& detail, const QFont& font,
                                                 int width) {
  return labelDocument(detailBoxMarkup(detail), Qt::RichText, font, width);
}

}  // namespace

// Rectangles are relative to the row's top left corner, so a laid row can be painted wherever the
// list puts it.
struct CommunicationRowPainter::Laid {
  QSize box;
  QColor status;
  QString icon;
  QRect circle;
  LaidText title, meta;
  QRect chip;
  LaidText chipText;
  std::optional<LaidText> branch;
  std::optional<LaidText> plainDetail;
  // A detail that did not succeed: its box, colour, icon, heading and text.
  QRect detailBox, detailIcon;
  QColor detailColor;
  QString detailIconName;
  LaidText detailHeading;
  QRect detailText;
  QString detail;
  // Null unless the row has a boxed detail; painting and selection test this before they read the
  // box's other fields, which are left unset without it.
  std::shared_ptr<QTextDocument> detailDocument;
};

CommunicationRowPainter::CommunicationRowPainter(const QWidget* context) : m_context(context) {
  const delmora::Theme& theme = delmora::Theme::of(context);
  const AppDelmoraColors p = paletteAt(context);
  m_title = {theme.text.bodyMedium.font(700), p.textPrimary};
  // No colour here or in the box's heading: it depends on the row's status, so paint() pairs these
  // fonts with a laid colour.
  m_chip = {fontAt(theme.text.bodyMedium, 12, 800), QColor()};
  m_meta = {theme.text.bodySmall.font(), p.textMuted};
  m_branch = {theme.text.bodySmall.font(700), p.textPrimary};
  m_detail = {theme.text.bodySmall.font(), p.textSecondary};
  m_boxHeading = {theme.text.bodyMedium.font(700), QColor()};
  m_boxText = {theme.text.bodySmall.font(), p.textPrimary};
  m_box = eventsRowLook(context);
  // As the row's labels had them: their fonts taken in where the list stands.
  if (context)
    for (TextLook* look :
         {&m_title, &m_chip, &m_meta, &m_branch, &m_detail, &m_boxHeading, &m_boxText})
      look->font = look->font.resolve(context->font());
  // The measures are made after the fonts are resolved against the list's; made before, they would
  // size text for a font other than the painted one.
  m_titleMeasure = LabelMeasure(m_title.font);
  m_metaMeasure = LabelMeasure(m_meta.font);
  m_branchMeasure = LabelMeasure(m_branch.font);
  m_detailMeasure = LabelMeasure(m_detail.font);
  m_boxHeadingMeasure = LabelMeasure(m_boxHeading.font);
  m_boxTextMeasure = LabelMeasure(m_boxText.font);
}

std::shared_ptr<const CommunicationRowPainter::Laid> CommunicationRowPainter::lay(
    const CommunicationRows& rows, int row, int width) const {
  auto laid = std::make_shared<Laid>();
  walk(rows, row, width, laid.get());
  return laid;
}

int CommunicationRowPainter::height(const Laid& laid) {
  return laid.box.height();
}

int CommunicationRowPainter::height(const CommunicationRows& rows, int row, int width) const {
  return walk(rows, row, width, nullptr);
}

// `y` is the top of the next part, and each part adds its own gap before itself, so an absent part
// takes no room. Every change of `y` stays outside the `laid` checks; one placed inside would make
// the sized height differ from the painted one.
int CommunicationRowPainter::walk(const CommunicationRows& rows, int row, int width,
                                  Laid* laid) const {
  // Laid out for painting, the texts are measured exactly; sized only, through their measures,
  // which give the same.
  const auto labelHeight = [laid](const LabelMeasure& measure, const QString& text, int room) {
    return laid ? wrappedLabelHeight(measure.font(), room, text) : measure.labelHeight(text, room);
  };
  const CommunicationEvent& event = rows.event(row);
  const QModelIndex index = rows.index(row);
  if (laid) {
    laid->status = toneColor(communicationStatusTone(event.status), m_context);
    laid->icon = communicationIcon(event.system).toString();
    laid->circle = QRect(kTimelinePadX, kTimelinePadY, kTimelineCircle, kTimelineCircle);
  }
  // At a width of 600 the texts start at 14 + 36 + 12 = 62 and have 600 - 28 - 36 - 12 = 524 to
  // wrap in; a very narrow row keeps a room of 1 rather than zero or less.
  const int left = kTimelinePadX + kTimelineCircle + kTimelineCircleGap;
  const int room = std::max(width - 2 * kTimelinePadX - kTimelineCircle - kTimelineCircleGap, 1);
  int y = kTimelinePadY;

  // The title beside its chip, both at the top, the title centred down their height.
  const QString chipText = index.data(CommunicationRows::StatusLabelRole).toString();
  // Sizes are kept by text alone, which is enough because the chip's font stays the same for the
  // life of the painter.
  auto chipSize = m_chipSizes.constFind(chipText);
  if (chipSize == m_chipSizes.cend())
    chipSize =
        m_chipSizes.insert(chipText, lineLabelSize(m_chip.font, chipText) +
                                         QSize(2 * kTimelineChipPadX, 2 * kTimelineChipPadY));
  const QSize chip = *chipSize;
  // With 524 of room and a chip 80 wide the title wraps at 524 - 80 - 10 = 434, and the chip
  // starts at 62 + 524 - 80 = 506, ending at the right padding.
  const int titleWidth = std::max(room - chip.width() - kTimelineChipGap, 1);
  const int titleHeight = labelHeight(m_titleMeasure, event.title, titleWidth);
  const int headingHeight = std::max(titleHeight, chip.height());
  if (laid) {
    laid->title = LaidText(event.title, QRect(left, y, titleWidth, headingHeight), true);
    laid->chip = QRect(QPoint(left + room - chip.width(), y), chip);
    laid->chipText = LaidText(chipText,
                              laid->chip.adjusted(kTimelineChipPadX, kTimelineChipPadY,
                                                  -kTimelineChipPadX, -kTimelineChipPadY),
                              false);
  }
  y += headingHeight;

  const QString meta = index.data(CommunicationRows::MetaRole).toString();
  y += kTimelineGap;
  const int metaHeight = labelHeight(m_metaMeasure, meta, room);
  if (laid) laid->meta = LaidText(meta, QRect(left, y, room, metaHeight), true);
  y += metaHeight;

  if (const QVariant branch = index.data(CommunicationRows::BranchRole); branch.isValid()) {
    y += kTimelineGap;
    const QString text = branch.toString();
    const int branchHeight = labelHeight(m_branchMeasure, text, room);
    if (laid) laid->branch = LaidText(text, QRect(left, y, room, branchHeight), true);
    y += branchHeight;
  }

  // The heading alone decides the form: with one the detail goes in the tinted box, without one a
  // detail that is not empty is plain text, and an empty one adds nothing, not even a gap.
  if (const QVariant heading = index.data(CommunicationRows::DetailHeadingRole);
      heading.isValid()) {
    y += kTimelineGap + kTimelineBeforeBox;
    const int textLeft = left + kTimelineBoxPadX + kTimelineBoxIcon + kTimelineBoxIconGap;
    const int textWidth =
        std::max(room - 2 * kTimelineBoxPadX - kTimelineBoxIcon - kTimelineBoxIconGap, 1);
    const QString headingText = heading.toString();
    const int headingTextHeight = laid ? lineLabelSize(m_boxHeading.font, headingText).height()
                                       : m_boxHeadingMeasure.lineLabelHeight(headingText);
    const int textTop = y + kTimelineBoxPadY + headingTextHeight + kTimelineGap;
    int textHeight = 0;
    if (laid) {
      laid->detail = event.detail;
      laid->detailDocument = detailBoxDocument(event.detail, m_boxText.font, textWidth);
      textHeight = documentLabelHeight(*laid->detailDocument);
    } else {
      textHeight = m_boxTextMeasure.documentHeight(event.detail, textWidth, detailBoxDocument);
    }
    // Counted from below the top padding: a heading of 20, the gap of 4 and a text of 34 make 58,
    // more than the icon's 18, so the box is 58 + 20 = 78 high.
    const int boxHeight =
        std::max(kTimelineBoxIcon, textTop + textHeight - (y + kTimelineBoxPadY)) +
        2 * kTimelineBoxPadY;
    if (laid) {
      laid->detailColor =
          toneColor(communicationDetailTone(communicationDetailKind(event.status)), m_context);
      laid->detailIconName = communicationDetailIcon(event.status).toString();
      laid->detailHeading = LaidText(
          headingText, QRect(textLeft, y + kTimelineBoxPadY, textWidth, headingTextHeight), false);
      laid->detailText = QRect(textLeft, textTop, textWidth, textHeight);
      laid->detailBox = QRect(left, y, room, boxHeight);
      laid->detailIcon =
          QRect(left + kTimelineBoxPadX, y + kTimelineBoxPadY, kTimelineBoxIcon, kTimelineBoxIcon);
    }
    y += boxHeight;
  } else if (!event.detail.isEmpty()) {
    y += kTimelineGap;
    const int detailHeight = labelHeight(m_detailMeasure, event.detail, room);
    if (laid) laid->plainDetail = LaidText(event.detail, QRect(left, y, room, detailHeight), true);
    y += detailHeight;
  }
  // `y` already counts the top padding, so it is taken off before the comparison with the circle.
  // A heading of 30, a gap of 4 and a meta line of 16 end at 62, giving max(36, 50) + 24 = 74; no
  // row is lower than 60.
  const int height = std::max(kTimelineCircle, y - kTimelinePadY) + 2 * kTimelinePadY;
  if (laid) laid->box = QSize(width, height);
  return height;
}

QColor CommunicationRowPainter::statusColor(const Laid& laid) {
  return laid.status;
}

// The rectangle is still relative to the row, and the caller moves it to the row's place in the
// list. Markup and look are those of the painted text, so a label put over it matches; the last
// member is the detail without markup, for copying.
std::optional<SelectableRowText> CommunicationRowPainter::selectableText(const Laid& laid) const {
  if (!laid.detailDocument) return std::nullopt;
  return SelectableRowText{laid.detailText, detailBoxMarkup(laid.detail), Qt::RichText, m_boxText,
                           laid.detail};
}

void CommunicationRowPainter::paint(QPainter& painter, QPoint topLeft, const Laid& laid,
                                    bool withSelectable) const {
  painter.save();
  painter.translate(topLeft);
  paintBox(painter, QRect(QPoint(), laid.box), m_box);
  paintTintedCircleIcon(painter, laid.circle, laid.icon, laid.status);
  paintLabelText(painter, laid.title, m_title);
  paintBox(painter, laid.chip, {withOpacity(laid.status, 0.10), withOpacity(laid.status, 0.35), 8});
  paintLabelText(painter, laid.chipText, {m_chip.font, laid.status});
  paintLabelText(painter, laid.meta, m_meta);
  if (laid.branch) paintLabelText(painter, *laid.branch, m_branch);
  if (laid.plainDetail) paintLabelText(painter, *laid.plainDetail, m_detail);
  if (laid.detailDocument) {
    paintBox(painter, laid.detailBox,
             {withOpacity(laid.detailColor, 0.10), withOpacity(laid.detailColor, 0.30), 8});
    paintIcon(painter, laid.detailIcon, laid.detailIconName, kTimelineBoxIcon, laid.detailColor);
    paintLabelText(painter, laid.detailHeading, {m_boxHeading.font, laid.detailColor});
    // When false, the box and its heading are still drawn and only the text is left to the label;
    // drawing both would show it twice.
    if (withSelectable)
      paintLabelDocument(painter, laid.detailText, *laid.detailDocument, m_boxText.color);
  }
  painter.restore();
}
