/*
 * Draws the document cells of the grid and turns pointer positions into button presses, tooltips
 * and screen reader controls. All of these start from parts(), which works out the icons and
 * buttons of a cell anew from the index and the cell rectangle, so what is painted and what reacts
 * share one geometry. Texts are drawn first and the parts over them. Hover is one remembered
 * rectangle, which painting compares with the buttons it draws. A press goes from activateControl
 * to press, which picks the callback by the part's kind.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_grid_delegate.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QTextLayout>

#include "app/features/fiscal_documents/model/fiscal_documents_requests.h"
#include "app/features/fiscal_documents/view/document_look.h"
#include "app/helpers/date_text.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
using Kind = CellPart::Kind;

namespace {

// Blank margin in pixels at the left and right of a cell's content.
constexpr int kPad = 8;

QFont monoFont(int px) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(px);
  return font;
}

// QRect::center() rounds down to a whole pixel, which the + 1 makes up for: in a box 24 wide
// starting at 0 the centre is 11, so a 14 px icon starts at 11 - 7 + 1 = 5 and leaves 5 px on both
// sides.
void drawIcon(QPainter& p, const QString& name, QRect box, int px, const QColor& color) {
  const QRectF at(box.center().x() - px / 2.0 + 1, box.center().y() - px / 2.0 + 1, px, px);
  delmora::Icons::paint(p, name, at, px, color);
}

// The text in lines of at most the box's width, breaking anywhere, the last one elided, the
// lines centred as a block.
void drawWrapped(QPainter& p, const QString& text, QRect box, int maxLines) {
  const QFontMetrics metrics(p.font());
  QTextLayout layout(text, p.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width has to be set before the next createLine, as it decides where this line ends and
    // the next one starts.
    line.setLineWidth(box.width());
    // The last line allowed takes the whole rest of the text, not just what fits, so that
    // elidedText can tell whether to add the ellipsis. With maxLines 2 the first line is plain and
    // the second holds everything left.
    if (lines.size() == maxLines - 1) {
      lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
      break;
    }
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  const int height = int(lines.size()) * metrics.lineSpacing();
  // drawText takes a baseline, hence the ascent. Two lines of spacing 14 and ascent 11 around a
  // centre at 30 get baselines 30 - 14 + 11 = 27 and 41.
  int y = box.center().y() - height / 2 + metrics.ascent();
  for (const QString& line : std::as_const(lines)) {
    p.drawText(box.left(), y, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace

// Works by exclusion: a kind added to CellPart counts as a button, with hover, press and a screen
// reader entry, unless it is listed here as a mark.
bool isButtonPart(const CellPart& part) {
  return part.kind != Kind::Status && part.kind != Kind::Progress && part.kind != Kind::Check;
}

// SelectedRole is the tick of the document, while state.selected is the cell selection of the
// view. The tick wins over the stripe, and hover and cell selection are then laid over the result,
// so a ticked row under the pointer shows both tints.
RowLook documentRowLook(const QModelIndex& index, const RowState& state, const QWidget* context) {
  const AppDelmoraColors palette = paletteAt(context);
  QColor fill = palette.surface;
  if (index.data(FiscalDocumentRows::SelectedRole).toBool())
    fill = colorOver(fill, withOpacity(palette.success, 0.07));
  else if (index.data(FiscalDocumentRows::StripedRole).toBool())
    fill = colorOver(fill, withOpacity(palette.inputFill, 0.45));
  if (state.hovered) fill = colorOver(fill, withOpacity(palette.brand, 0.04));
  if (state.selected) fill = colorOver(fill, withOpacity(palette.brand, 0.12));
  return {fill, palette.border, Qt::TopEdge, 1};
}

// Keeps a reference to the rows, which must outlive the delegate. Index rows are used directly to
// look up documents in them, so the view's indexes have to follow the same row order.
FiscalDocumentsGridDelegate::FiscalDocumentsGridDelegate(const FiscalDocumentRows& rows,
                                                         FiscalGridActions actions,
                                                         QAbstractItemView* view)
    : ListDelegate(documentRowLook, view), m_rows(rows), m_actions(std::move(actions)) {}

// Gives no parts for an invalid index or a column past the document ones, which lets callers loop
// over the result without checking first. The three roles read here change the layout, so a result
// should not be kept once the row's data changes.
QList<CellPart> FiscalDocumentsGridDelegate::parts(const QModelIndex& index, QRect cell) const {
  if (!index.isValid() || index.column() >= kDocumentColumnCount) return {};
  CellState state;
  state.manifesting = index.data(FiscalDocumentRows::ManifestingRole).toBool();
  state.loadingDetails = index.data(FiscalDocumentRows::LoadingDetailsRole).toBool();
  state.detailsBusy = index.data(FiscalDocumentRows::DetailsBusyRole).toBool();
  return cellParts(m_rows.document(index.row()), DocumentColumn(index.column()), cell, state);
}

// Remembers the usable button under the pointer by its viewport rectangle alone, without its row.
// Off the buttons the rectangle is null, so leaving a button also counts as a change and returns
// true; moving within the same button returns false.
bool FiscalDocumentsGridDelegate::setHover(QPoint viewportPos, const QRect& cell,
                                           const QModelIndex& index) {
  QRect hovered;
  for (const CellPart& part : parts(index, cell))
    if (isButtonPart(part) && part.enabled && part.rect.contains(viewportPos)) hovered = part.rect;
  if (hovered == m_hoveredPart) return false;
  m_hoveredPart = hovered;
  return true;
}

bool FiscalDocumentsGridDelegate::pointsAtButton(const QModelIndex& index, QRect cell,
                                                 QPoint point) const {
  for (const CellPart& part : parts(index, cell))
    if (isButtonPart(part) && part.enabled && part.rect.contains(point)) return true;
  return false;
}

// The font and pen are set before each text because the drawing calls use the painter's current
// ones. textRight matters to the Note column alone; the other columns work out their own widths.
void FiscalDocumentsGridDelegate::paintTexts(QPainter& p, const FiscalDocumentItem& d,
                                             DocumentColumn column, const QRect& cell,
                                             int textRight) const {
  const QWidget* w = view();
  const AppDelmoraColors palette = paletteAt(w);
  const Theme& theme = Theme::of(w);
  const QRect inner = cell.adjusted(kPad, 0, -kPad, 0);
  const QFont body = theme.text.bodySmall.fontAt(12, 400);
  // Shaped once and kept: the rows' texts come back with every reply and scroll.
  const auto drawLine = [this, &p](const QString& text, const QRect& box) {
    texts().drawElided(p, box, text);
  };
  switch (column) {
    case DocumentColumn::Note: {
      const KindBadge badge = kindBadge(d);
      const QColor c = toneColor(badge.tone, theme);
      // In a cell starting at x 0 the badge covers 8 to 45 and the lines beside it start at 53.
      // toolTipAt takes x below 46 as the badge, so a change of this width or of kPad has to be
      // made there too.
      const QRect box(inner.left(), cell.center().y() - 20, 38, 42);
      p.setPen(withOpacity(c, 0.35));
      p.setBrush(withOpacity(c, 0.10));
      // The half pixel inset puts the 1 px outline on pixel centres, which keeps its straight
      // edges sharp.
      paintInBands(p, box,
                   [&] { p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8); });
      p.setPen(c);
      p.setFont(theme.text.bodySmall.fontAt(12, 800));
      // The 42 px badge is split in two bands of 17 px: the code in the upper one, 4 px from the
      // top, the type in the lower one, 4 px from the bottom.
      p.drawText(box.adjusted(0, 4, 0, -box.height() / 2), Qt::AlignCenter, badge.code);
      p.setFont(theme.text.bodySmall.fontAt(9, 800));
      p.drawText(box.adjusted(0, box.height() / 2, 0, -4), Qt::AlignCenter, badge.type);
      const QRect lines(box.right() + 8, cell.top() + 5, textRight - box.right() - 8,
                        cell.height() - 10);
      // Three equal lines whether or not there is an issue date, so a document without one leaves
      // the third blank and the others stay in place. A 70 px cell gives 60 / 3 = 20 px a line.
      const int line = lines.height() / 3;
      p.setPen(palette.textPrimary);
      p.setFont(theme.text.bodyMedium.fontAt(13, 700));
      drawLine(d.displayNumber(), QRect(lines.left(), lines.top(), lines.width(), line));
      p.setFont(body);
      p.setPen(palette.textSecondary);
      drawLine(d.branchName, QRect(lines.left(), lines.top() + line, lines.width(), line));
      if (d.issuedAt)
        drawLine(formatDateTimeShort(*d.issuedAt),
                 QRect(lines.left(), lines.top() + 2 * line, lines.width(), line));
      break;
    }
    case DocumentColumn::Issuer: {
      const QString name = d.issuerName.trimmed();
      // With a blank issuer CNPJ the recipient's is shown instead. toolTipAt makes the same
      // choice, so that the tooltip agrees with the text.
      const QString cnpj =
          (d.issuerCnpj.trimmed().isEmpty() ? d.recipientCnpj : d.issuerCnpj).trimmed();
      const int width = inner.width() - 28;
      p.setFont(theme.text.bodySmall.fontAt(12, 700));
      p.setPen(palette.textPrimary);
      // The name takes 24 px from 6 px below the top, so the CNPJ starts at 30, the same limit at
      // which toolTipAt passes from one to the other.
      drawLine(name.isEmpty() ? u"-"_s : name, QRect(inner.left(), cell.top() + 6, width, 24));
      p.setFont(monoFont(11));
      p.setPen(palette.textSecondary);
      drawLine(cnpj.isEmpty() ? u"-"_s : cnpj, QRect(inner.left(), cell.top() + 30, width, 24));
      break;
    }
    case DocumentColumn::AccessKey:
      p.setFont(monoFont(11));
      p.setPen(palette.textPrimary);
      // Wrapped over two lines instead of elided on one; toolTipAt gives the full key for what the
      // cell has to cut.
      drawWrapped(p, d.accessKey,
                  QRect(inner.left(), cell.top(), inner.width() - 32, cell.height()), 2);
      break;
    default:
      break;
  }
}

// Sets its own pen and brush before it draws a shape, as the painter still carries those of the
// texts or of the part before.
void FiscalDocumentsGridDelegate::paintPart(QPainter& p, const CellPart& part) const {
  const AppDelmoraColors palette = paletteAt(view());
  const QColor c = toneColor(part.tone, view());
  switch (part.kind) {
    case Kind::Check:
      break;
    case Kind::Status: {
      p.setPen(withOpacity(c, 0.35));
      p.setBrush(withOpacity(c, 0.10));
      p.drawRoundedRect(QRectF(part.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
      drawIcon(p, part.icon, part.rect, 15, part.tone == Tone::Secondary ? palette.textPrimary : c);
      break;
    }
    case Kind::Progress:
      delmora::paintSpinner(p, QRectF(part.rect).adjusted(2, 2, -2, -2), palette.success, 2.2,
                            m_spinPhase ? m_spinPhase() : 0);
      break;
    default: {
      // The hover light depends on equal rectangles, so setHover must have been given the same
      // cell rectangle that is painted.
      if (part.enabled && part.rect == m_hoveredPart) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(palette.brand, 0.10));
        p.drawRoundedRect(part.rect, 8, 8);
      }
      const QColor iconColor = !part.enabled                 ? palette.disabledText
                               : part.kind == Kind::Manifest ? c
                                                             : palette.textSecondary;
      // A manifest icon is 19 px whatever its box; other buttons get 14 px in a box up to 24 px
      // wide and 18 px in a wider one.
      const int px = part.kind == Kind::Manifest ? 19 : part.rect.width() <= 24 ? 14 : 18;
      drawIcon(p, part.icon, part.rect, px, iconColor);
      break;
    }
  }
}

void FiscalDocumentsGridDelegate::paintContent(QPainter& p, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  if (index.column() >= kDocumentColumnCount) return;
  const QRect cell = option.rect;
  const auto column = DocumentColumn(index.column());
  const QList<CellPart> cellParts = parts(index, cell);
  // In the Note column the text stops 4 px before the first part, so cellParts must put the
  // leftmost part first there. Elsewhere, or without parts, it runs to the cell's right margin.
  const int textRight = cellParts.isEmpty() || column != DocumentColumn::Note
                            ? cell.right() - kPad
                            : cellParts.first().rect.left() - 4;
  p.setRenderHint(QPainter::Antialiasing);
  paintTexts(p, m_rows.document(index.row()), column, cell, textRight);
  for (const CellPart& part : cellParts) paintPart(p, part);
}

void FiscalDocumentsGridDelegate::activateControl(QAbstractItemModel&,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex& index, QPoint point) {
  for (const CellPart& part : parts(index, option.rect))
    if (isButtonPart(part) && part.enabled && part.rect.contains(point)) {
      // A copy of the document: the press may reload the rows before it returns.
      const FiscalDocumentItem document = m_rows.document(index.row());
      // After this call the index and the part's place in the cell may be out of date, so the loop
      // returns at once instead of testing further parts.
      press(part, document);
      return;
    }
}

// part.code means different things by kind: the text to copy for the copy buttons, the code to
// send for a manifest. Callbacks left empty are skipped. There is no default label, so a compiler
// can warn when a new kind is not handled.
void FiscalDocumentsGridDelegate::press(const CellPart& part, const FiscalDocumentItem& d) {
  switch (part.kind) {
    case Kind::CopyNumber:
    case Kind::CopyIssuer:
    case Kind::CopyCnpj:
    case Kind::CopyKey:
      if (m_actions.copy) m_actions.copy(part.code);
      break;
    case Kind::Details:
      if (m_actions.viewDetails) m_actions.viewDetails(d);
      break;
    case Kind::DownloadXml:
      if (m_actions.download) m_actions.download(d, kXmlDownload.toString());
      break;
    case Kind::DownloadDanfe:
      if (m_actions.download) m_actions.download(d, kDanfeDownload.toString());
      break;
    case Kind::Manifest:
      if (m_actions.manifest) m_actions.manifest(d, part.code);
      break;
    case Kind::Check:
    case Kind::Status:
    case Kind::Progress:
      break;
  }
}

// Parts come before the cell's text, and disabled buttons keep their tooltip, unlike in hover and
// press.
QString FiscalDocumentsGridDelegate::toolTipAt(const QStyleOptionViewItem& option,
                                               const QModelIndex& index, QPoint point) const {
  for (const CellPart& part : parts(index, option.rect))
    if (!part.tooltip.isEmpty() && part.rect.contains(point)) return part.tooltip;
  if (index.column() >= kDocumentColumnCount) return {};
  const auto column = DocumentColumn(index.column());
  const FiscalDocumentItem& d = m_rows.document(index.row());
  if (column == DocumentColumn::AccessKey) return d.accessKey;
  if (column == DocumentColumn::Issuer) {
    // Each line its own text: the name above, the CNPJ shown below.
    const bool lower = point.y() >= option.rect.top() + 30;
    const QString cnpj = d.issuerCnpj.trimmed().isEmpty() ? d.recipientCnpj : d.issuerCnpj;
    return (lower ? cnpj : d.issuerName).trimmed();
  }
  if (column == DocumentColumn::Note && point.x() < option.rect.left() + 46)
    return kindBadge(d).tooltip;
  return {};
}

QList<ListControl> FiscalDocumentsGridDelegate::controls(const QStyleOptionViewItem& option,
                                                         const QModelIndex& index) const {
  QList<ListControl> buttons;
  // Disabled buttons are listed too, with their state, so a screen reader can find them although a
  // press on them does nothing.
  for (const CellPart& part : parts(index, option.rect))
    if (isButtonPart(part))
      buttons.append(ListControl{part.rect, part.tooltip, part.enabled, false, false});
  return buttons;
}
