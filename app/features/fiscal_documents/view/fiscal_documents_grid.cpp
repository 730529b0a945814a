#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "app/features/fiscal_documents/view/document_look.h"
#include "app/helpers/date_text.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
using Kind = CellPart::Kind;

namespace {

constexpr int kRowHeight = 58;
constexpr int kHeaderHeight = 34;
constexpr int kPad = 8;

QFont monoFont(int px) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(px);
  return font;
}

void drawIcon(QPainter& p, const QString& name, QRect box, int px, const QColor& color, qreal dpr) {
  const QPixmap pixmap = delmora::Icons::pixmap(name, px, color, dpr);
  const QPoint at(box.center().x() - px / 2 + 1, box.center().y() - px / 2 + 1);
  p.drawPixmap(QRect(at, QSize(px, px)), pixmap);
}

void drawCheckBox(QPainter& p, QRect box, Qt::CheckState state, const AppDelmoraColors& palette,
                  qreal dpr) {
  p.setPen(QPen(state == Qt::Unchecked ? palette.textSecondary : palette.success, 1.6));
  p.setBrush(state == Qt::Unchecked ? Qt::transparent : palette.success);
  p.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 4, 4);
  if (state == Qt::Checked) drawIcon(p, delmora::icon::check.toString(), box, 14, Qt::white, dpr);
  if (state == Qt::PartiallyChecked) {
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.left() + 5, box.center().y() + 1, box.right() - 4, box.center().y() + 1);
  }
}

// The text in lines of at most `width`, breaking anywhere, the last one elided.
void drawWrapped(QPainter& p, const QString& text, QRect box, int maxLines) {
  const QFontMetrics metrics(p.font());
  QTextLayout layout(text, p.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    if (lines.size() == maxLines - 1) {
      lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
      break;
    }
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  const int height = int(lines.size()) * metrics.lineSpacing();
  int y = box.center().y() - height / 2 + metrics.ascent();
  for (const QString& line : std::as_const(lines)) {
    p.drawText(box.left(), y, line);
    y += metrics.lineSpacing();
  }
}

void drawLine(QPainter& p, const QString& text, QRect box, Qt::Alignment align) {
  const QFontMetrics metrics(p.font());
  p.drawText(box, int(align | Qt::AlignVCenter),
             metrics.elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace

FiscalGridHeader::FiscalGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setFixedHeight(kHeaderHeight);
  setSectionResizeMode(QHeaderView::Fixed);
  setStretchLastSection(false);
  setAccessibleName(u"Cabecalho dos documentos"_s);
}

void FiscalGridHeader::setSelectAllState(SelectAllState state) {
  if (state == m_state) return;
  m_state = state;
  viewport()->update();
}

void FiscalGridHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
  const AppDelmoraColors palette = paletteAt(this);
  p->save();
  p->fillRect(rect, palette.inputFill);
  const DocumentColumn column = DocumentColumn(logical);
  if (column == DocumentColumn::Select) {
    const Qt::CheckState state = m_state == SelectAllState::All    ? Qt::Checked
                                 : m_state == SelectAllState::Some ? Qt::PartiallyChecked
                                                                   : Qt::Unchecked;
    drawCheckBox(*p, QRect(rect.center().x() - 8, rect.center().y() - 8, 18, 18), state, palette,
                 devicePixelRatioF());
  } else {
    p->setFont(Theme::of(this).text.bodySmall.fontAt(12, 700));
    p->setPen(palette.textSecondary);
    Qt::Alignment align = Qt::AlignLeft;
    if (column == DocumentColumn::Value) align = Qt::AlignRight;
    if (column == DocumentColumn::Details || column >= DocumentColumn::Sefaz)
      align = Qt::AlignHCenter;
    drawLine(*p, documentColumnTitle(column), rect.adjusted(kPad, 0, -kPad, 0), align);
  }
  p->restore();
}

void FiscalGridHeader::mousePressEvent(QMouseEvent* event) {
  if (logicalIndexAt(event->position().toPoint()) == int(DocumentColumn::Select)) {
    // Empty ticks every row; ticked or partly ticked empties the selection.
    emit selectAllPressed(m_state == SelectAllState::None);
    return;
  }
  QHeaderView::mousePressEvent(event);
}

FiscalGridDelegate::FiscalGridDelegate(const FiscalDocumentsTable& table, FiscalGridActions actions,
                                       QObject* parent)
    : QStyledItemDelegate(parent), m_table(table), m_actions(std::move(actions)) {}

QList<CellPart> FiscalGridDelegate::parts(const QModelIndex& index, QRect cell) const {
  CellState state;
  state.manifesting = index.data(FiscalDocumentsTable::ManifestingRole).toBool();
  state.loadingDetails = index.data(FiscalDocumentsTable::LoadingDetailsRole).toBool();
  state.detailsBusy = index.data(FiscalDocumentsTable::DetailsBusyRole).toBool();
  return cellParts(m_table.document(index.row()), DocumentColumn(index.column()), cell, state);
}

void FiscalGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QWidget* w = option.widget;
  const AppDelmoraColors palette = paletteAt(w);
  const Theme& theme = Theme::of(w);
  const qreal dpr = w ? w->devicePixelRatioF() : 1;
  const FiscalDocumentItem& d = m_table.document(index.row());
  const QRect cell = option.rect;
  const bool ticked = index.data(FiscalDocumentsTable::SelectedRole).toBool();
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  QColor fill = palette.surface;
  if (ticked)
    fill = withOpacity(palette.success, 0.07);
  else if (index.data(FiscalDocumentsTable::StripedRole).toBool())
    fill = withOpacity(palette.inputFill, 0.45);
  p->fillRect(cell, palette.surface);
  p->fillRect(cell, fill);
  if (option.state & QStyle::State_Selected) p->fillRect(cell, withOpacity(palette.brand, 0.12));
  p->setPen(palette.border);
  p->drawLine(cell.topLeft(), cell.topRight());

  const DocumentColumn column = DocumentColumn(index.column());
  const QRect inner = cell.adjusted(kPad, 0, -kPad, 0);
  const QFont body = theme.text.bodySmall.fontAt(12, 400);
  const QFont bold = theme.text.bodyMedium.fontAt(13, 700);
  const QList<CellPart> cellParts = parts(index, cell);
  const int textRight = cellParts.isEmpty() || column != DocumentColumn::Note
                            ? inner.right()
                            : cellParts.first().rect.left() - 4;
  switch (column) {
    case DocumentColumn::Note: {
      const ModelBadge badge = modelBadge(d);
      const QColor c = toneColor(badge.tone, palette);
      const QRect box(inner.left(), cell.center().y() - 20, 38, 42);
      p->setPen(withOpacity(c, 0.35));
      p->setBrush(withOpacity(c, 0.10));
      p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
      p->setPen(c);
      p->setFont(theme.text.bodySmall.fontAt(12, 800));
      p->drawText(box.adjusted(0, 4, 0, -box.height() / 2), Qt::AlignCenter, badge.code);
      p->setFont(theme.text.bodySmall.fontAt(9, 800));
      p->drawText(box.adjusted(0, box.height() / 2, 0, -4), Qt::AlignCenter, badge.type);
      const QRect texts(box.right() + 8, cell.top() + 5, textRight - box.right() - 8,
                        cell.height() - 10);
      p->setPen(palette.textPrimary);
      p->setFont(bold);
      const int line = texts.height() / 3;
      drawLine(*p, d.displayNumber(), QRect(texts.left(), texts.top(), texts.width(), line),
               Qt::AlignLeft);
      p->setFont(body);
      p->setPen(palette.textSecondary);
      drawLine(*p, d.branchName, QRect(texts.left(), texts.top() + line, texts.width(), line),
               Qt::AlignLeft);
      if (d.issuedAt)
        drawLine(*p, formatDateTimeShort(*d.issuedAt),
                 QRect(texts.left(), texts.top() + 2 * line, texts.width(), line), Qt::AlignLeft);
      break;
    }
    case DocumentColumn::Issuer: {
      const QString name = d.issuerName.trimmed();
      const QString cnpj =
          (d.issuerCnpj.trimmed().isEmpty() ? d.recipientCnpj : d.issuerCnpj).trimmed();
      const int right = inner.right() - 28;
      p->setFont(theme.text.bodySmall.fontAt(12, 700));
      p->setPen(palette.textPrimary);
      drawLine(*p, name.isEmpty() ? u"-"_s : name,
               QRect(inner.left(), cell.top() + 6, right - inner.left(), 24), Qt::AlignLeft);
      p->setFont(monoFont(11));
      p->setPen(palette.textSecondary);
      drawLine(*p, cnpj.isEmpty() ? u"-"_s : cnpj,
               QRect(inner.left(), cell.top() + 30, right - inner.left(), 24), Qt::AlignLeft);
      break;
    }
    case DocumentColumn::AccessKey:
      p->setFont(monoFont(11));
      p->setPen(palette.textPrimary);
      drawWrapped(*p, d.accessKey,
                  QRect(inner.left(), cell.top(), inner.width() - 32, cell.height()), 2);
      break;
    case DocumentColumn::Value:
      p->setFont(bold);
      p->setPen(palette.textPrimary);
      drawLine(*p, d.valueLabel(), inner, Qt::AlignRight);
      break;
    default:
      break;
  }

  for (const CellPart& part : cellParts) {
    const QColor c = toneColor(part.tone, palette);
    switch (part.kind) {
      case Kind::Check:
        drawCheckBox(*p, part.rect, ticked ? Qt::Checked : Qt::Unchecked, palette, dpr);
        break;
      case Kind::Status: {
        p->setPen(withOpacity(c, 0.35));
        p->setBrush(withOpacity(c, 0.10));
        p->drawRoundedRect(QRectF(part.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QColor iconColor = part.tone == DocumentTone::Secondary ? palette.textPrimary : c;
        drawIcon(*p, part.icon, part.rect, 15, iconColor, dpr);
        break;
      }
      case Kind::Progress: {
        QPen pen(palette.success, 2.2, Qt::SolidLine, Qt::RoundCap);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        const QRectF arc = QRectF(part.rect).adjusted(3, 3, -3, -3);
        p->drawArc(arc, 90 * 16, -270 * 16);
        break;
      }
      default: {
        const bool hovered = part.enabled && part.rect.contains(m_hover);
        if (hovered) {
          p->setPen(Qt::NoPen);
          p->setBrush(withOpacity(palette.brand, 0.10));
          p->drawRoundedRect(part.rect, 8, 8);
        }
        const QColor iconColor = !part.enabled                 ? palette.disabledText
                                 : part.kind == Kind::Manifest ? c
                                                               : palette.textSecondary;
        const int px = part.kind == Kind::Manifest ? 19 : part.rect.width() <= 24 ? 14 : 18;
        drawIcon(*p, part.icon, part.rect, px, iconColor, dpr);
        break;
      }
    }
  }
  p->restore();
}

void FiscalGridDelegate::press(const CellPart& part, const FiscalDocumentItem& d, bool selected) {
  switch (part.kind) {
    case Kind::Check:
      m_actions.toggle(d.selectionKey(), !selected);
      break;
    case Kind::CopyNumber:
    case Kind::CopyIssuer:
    case Kind::CopyCnpj:
    case Kind::CopyKey:
      m_actions.copy(part.code);
      break;
    case Kind::Details:
      m_actions.viewDetails(d);
      break;
    case Kind::DownloadXml:
      m_actions.download(d, u"xml"_s);
      break;
    case Kind::DownloadDanfe:
      m_actions.download(d, u"danfe"_s);
      break;
    case Kind::Manifest:
      m_actions.manifest(d, part.code);
      break;
    case Kind::Status:
    case Kind::Progress:
      break;
  }
}

bool FiscalGridDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QPoint at = mouse->position().toPoint();
  for (const CellPart& part : parts(index, option.rect))
    if (part.enabled && part.kind != Kind::Status && part.kind != Kind::Progress &&
        part.rect.contains(at)) {
      // A copy of the document: the press may reload the rows before it returns.
      const FiscalDocumentItem document = m_table.document(index.row());
      press(part, document, index.data(FiscalDocumentsTable::SelectedRole).toBool());
      return true;
    }
  return false;
}

bool FiscalGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return false;
  for (const CellPart& part : parts(index, option.rect))
    if (!part.tooltip.isEmpty() && part.rect.contains(event->pos())) {
      QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(part.tooltip), view,
                         part.rect);
      return true;
    }
  const DocumentColumn column = DocumentColumn(index.column());
  const FiscalDocumentItem& d = m_table.document(index.row());
  QString tip;
  if (column == DocumentColumn::AccessKey) tip = d.accessKey;
  if (column == DocumentColumn::Issuer) tip = index.data().toString().trimmed();
  if (column == DocumentColumn::Note && event->pos().x() < option.rect.left() + 46)
    tip = modelBadge(d).tooltip;
  if (tip.isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(tip), view, option.rect);
  return true;
}

FiscalDocumentsGrid::FiscalDocumentsGrid(FiscalGridActions actions, QWidget* parent)
    : QTableView(parent), m_actions(std::move(actions)) {
  setObjectName(u"fiscalDocumentsGrid"_s);
  setAccessibleName(u"Documentos fiscais"_s);
  m_header = new FiscalGridHeader(this);
  setHorizontalHeader(m_header);
  setModel(&m_table);
  m_delegate = new FiscalGridDelegate(m_table, m_actions, this);
  setItemDelegate(m_delegate);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int c = 0; c < kDocumentColumnCount; ++c)
    setColumnWidth(c, documentColumnWidth(DocumentColumn(c)));
  setShowGrid(false);
  setWordWrap(false);
  setEditTriggers(NoEditTriggers);
  setSelectionBehavior(SelectItems);
  setSelectionMode(ExtendedSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollMode(ScrollPerPixel);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  connect(m_header, &FiscalGridHeader::selectAllPressed, this,
          [this](bool ticked) { m_actions.selectAll(ticked); });
  fitHeight();
}

void FiscalDocumentsGrid::render(const QList<FiscalDocumentItem>& documents, quint64 version,
                                 const QSet<QString>& selected, SelectAllState selectAll,
                                 const std::optional<QString>& manifesting,
                                 const std::optional<QString>& loadingDetails) {
  const int before = m_table.rowCount();
  m_table.setDocuments(documents, version);
  m_table.setMarks(selected, manifesting, loadingDetails);
  m_header->setSelectAllState(selectAll);
  if (m_table.rowCount() != before) fitHeight();
}

void FiscalDocumentsGrid::fitHeight() {
  const int bar =
      horizontalScrollBar()->isVisibleTo(this) ? horizontalScrollBar()->sizeHint().height() : 0;
  setFixedHeight(kHeaderHeight + m_table.rowCount() * kRowHeight + bar + 2);
}

void FiscalDocumentsGrid::resizeEvent(QResizeEvent* event) {
  // Narrower than its columns, the sideways bar stays in sight; wider, it is not needed.
  setHorizontalScrollBarPolicy(width() < kDocumentGridWidth ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
  QTableView::resizeEvent(event);
  fitHeight();
}

QList<CellPart> FiscalDocumentsGrid::partsAt(int row, DocumentColumn column) const {
  const QModelIndex index = m_table.index(row, int(column));
  return m_delegate->parts(index, visualRect(index));
}

QString FiscalDocumentsGrid::selectedText() const {
  QModelIndexList cells = selectionModel()->selectedIndexes();
  std::sort(cells.begin(), cells.end());
  QStringList lines;
  int row = -1;
  QStringList line;
  for (const QModelIndex& cell : std::as_const(cells)) {
    if (cell.row() != row && row >= 0) {
      lines << line.join(u'\t');
      line.clear();
    }
    row = cell.row();
    line << cell.data().toString().replace(u'\n', u' ');
  }
  if (row >= 0) lines << line.join(u'\t');
  return lines.join(u'\n');
}

void FiscalDocumentsGrid::copySelection() {
  m_actions.copy(selectedText());
}

void FiscalDocumentsGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    return;
  }
  QTableView::keyPressEvent(event);
}

void FiscalDocumentsGrid::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(u"Copiar"_s, this, [this] { copySelection(); });
  copy->setEnabled(selectionModel()->hasSelection());
  menu->popup(event->globalPos());
}

bool FiscalDocumentsGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
    const QPoint at = event->type() == QEvent::MouseMove
                          ? static_cast<QMouseEvent*>(event)->position().toPoint()
                          : QPoint(-1, -1);
    m_delegate->setHover(at);
    bool pointing = false;
    const QModelIndex index = indexAt(at);
    if (index.isValid())
      for (const CellPart& part : m_delegate->parts(index, visualRect(index)))
        pointing |= part.enabled && part.kind != Kind::Status && part.kind != Kind::Progress &&
                    part.rect.contains(at);
    viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
  }
  return QTableView::viewportEvent(event);
}
