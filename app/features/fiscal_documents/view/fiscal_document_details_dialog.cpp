/*
 * Shows one fiscal document over the full screen: a wrapping row of header fields, then a table of
 * its items or a notice that there are none. Everything is built in the constructor from the
 * details passed in, and the copy function supplied by the caller serves both the field buttons
 * and the table's copy keys. The table's colours, fonts and heights are set by applyItemsLook,
 * which runs once during construction and again when the theme must be reread. Item cells are
 * painted by a delegate whose padding and line count must agree with the row height set there.
 */
#include "app/features/fiscal_documents/view/fiscal_document_details_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/features/fiscal_documents/model/fiscal_document_item_rows.h"
#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/helpers/date_text.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

QString orDash(const QString& text) {
  return text.isEmpty() ? u"-"_s : text;
}

// A missing text and an empty one both end up as a dash.
QString orDash(const std::optional<QString>& text) {
  return text ? orDash(*text) : u"-"_s;
}

// Only a missing amount becomes a dash; a zero is still formatted as money.
QString money(const std::optional<double>& value) {
  return value ? formatFiscalDocumentCurrency(*value) : u"-"_s;
}

// The value is the text as displayed, dash included, and it is also what a copy button hands over.
// For that reason copyable should be set only when there is a real value.
struct Field {
  QString label;
  QString value;
  int width;
  bool mono = false;
  bool copyable = false;
};

// Every box as tall as one with a copy button (`copySide` high), so a row of them lines up.
QWidget* fieldBox(const Field& field, const std::function<void(const QString&)>& copy,
                  int copySide) {
  auto* box = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{withOpacity(p.surface, 0.92), p.border, 10};
  });
  box->setFixedWidth(field.width);
  box->setAccessibleName(field.label);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 8, 8, 8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* label = new ThemedLabel(field.label, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  texts->addWidget(label);
  // Copied out because the look function below outlives this call, and the field is only a
  // reference.
  const bool mono = field.mono;
  auto* value = new ClampedText(
      [mono](const QWidget* w) {
        QFont font = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                          : Theme::of(w).text.bodyMedium.font(700);
        // The system's fixed font brings its own size and weight, so both are set here; the
        // theme's font already has them.
        if (mono) {
          font.setPixelSize(13);
          font.setBold(true);
        }
        return TextLook{font, paletteAt(w).textPrimary};
      },
      2);
  value->setText(field.value);
  // Converted so that characters such as < in a name show as themselves instead of being read as
  // markup.
  value->setToolTip(Qt::convertFromPlainText(field.value));
  // A reader hears the value as a text, told what it is by its label, not the tooltip's markup.
  delmora::setAccessibleLook(value, delmora::AccessibleLook::staticText());
  value->setAccessibleName(field.value);
  value->setAccessibleDescription(field.label);
  texts->addWidget(value);
  row->addLayout(texts, 1);
  row->addStrut(copySide);
  if (field.copyable) {
    auto* button = new delmora::DActionButton(icon::contentCopy, u"Copiar"_s);
    button->setAccessibleName(u"Copiar "_s + field.label);
    // Holds its own copies of the function and the text, as the button lives longer than the field
    // it was made from.
    button->setAction([copy, text = field.value] { copy(text); });
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  return box;
}

// An item's cell: its text in the view's font, wrapped on up to two lines and cut with an
// ellipsis after, whole in the tooltip when cut.
class ItemCellDelegate final : public ListDelegate {
 public:
  explicit ItemCellDelegate(QAbstractItemView* view) : ListDelegate(itemRowLook, view) {}

  // As wide as its text on one line, for the columns sized to their contents.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = onOneLine(index.data().toString());
    return {texts().width(view()->font(), text) + 2 * kPad + 1,
            ListDelegate::sizeHint(option, index).height()};
  }

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override {
    painter.setPen(paletteAt(view()).textPrimary);
    texts().drawWrapped(&painter, view()->font(), textBox(option), index.data().toString(), kLines);
  }
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint) const override {
    const QString text = index.data().toString();
    // Without a painter the text is only laid out, not drawn. Allowing three lines tells a text
    // that just fits from one that is cut: a result of 2 gives no tooltip, a result of 3 gives the
    // whole text.
    return texts().drawWrapped(nullptr, view()->font(), textBox(option), text, kLines + 1) > kLines
               ? text
               : QString();
  }

 private:
  static constexpr int kLines = 2, kPad = 6;
  static RowLook itemRowLook(const QModelIndex&, const RowState& state, const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    // Selection wins over hovering, so a selected cell keeps its tint under the pointer.
    const QColor fill = state.selected  ? withOpacity(p.brand, 0.12)
                        : state.hovered ? withOpacity(p.textPrimary, 0.04)
                                        : QColor(Qt::transparent);
    return {fill, withOpacity(p.border, 0.6), Qt::BottomEdge, 1};
  }
  // Painting and the tooltip's measuring share this box; if they used different ones, a tooltip
  // could disagree with what is cut on screen.
  static QRect textBox(const QStyleOptionViewItem& option) {
    return option.rect.adjusted(kPad, kPad, -kPad, -kPad);
  }
};

QWidget* sectionTitle(const QString& text) {
  return new ThemedLabel(text, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(800), paletteAt(w).textPrimary};
  });
}

}  // namespace

FiscalDocumentDetailsDialog::FiscalDocumentDetailsDialog(FiscalDocumentDetails d,
                                                         std::function<void(const QString&)> copy,
                                                         QWidget* parent)
    : FullScreenDialog(u"Visualizar nota fiscal"_s, d.displayNumber(), parent) {
  setObjectName(u"fiscalDocumentDetailsDialog"_s);
  setAccessibleName(u"Visualizar nota fiscal"_s);
  setHeaderIcon(icon::receiptLongOutlined.toString(),
                [](const QWidget* w) { return paletteAt(w).success; });
  QVBoxLayout* body = this->body();
  if (!d.hasXml)
    body->addWidget(new InlineEmptyState(
        icon::infoOutline.toString(),
        u"XML completo indisponivel; exibindo apenas os dados do resumo SEFAZ."_s));
  body->addWidget(sectionTitle(u"Cabecalho"_s));
  // The optional flags after the width are mono, then copyable. Fields that can be empty turn
  // copyable on only when they hold text, so a missing issuer shows a dash without a button. The
  // access key is always copyable.
  const QList<Field> fields = {
      {u"Modelo"_s, d.kindLabel(), 220},
      {u"Numero"_s, orDash(d.number), 220, false, !d.number.isEmpty()},
      {u"Serie"_s, orDash(d.series), 220},
      {u"Emissao"_s, d.issuedAt ? formatDateTimeShort(*d.issuedAt) : u"-"_s, 220},
      {u"Valor total"_s, money(d.totalValue), 220},
      {u"CFOP principal"_s, orDash(d.mainCfop), 220},
      {u"Manifestacao"_s, manifestStatusLabel(d.manifestationStatus), 220},
      {u"Escrituracao"_s,
       d.fiscalEntryStatus == kWrittenFiscalEntryStatus ? u"Ja escriturada"_s : u"Nao lancada"_s,
       220},
      {u"Emitente"_s, orDash(d.issuerName), 350, false, !d.issuerName.isEmpty()},
      {u"CNPJ emitente"_s, orDash(d.issuerCnpj), 220, true, !d.issuerCnpj.isEmpty()},
      {u"Destinatario"_s, orDash(d.recipientName), 350},
      {u"CNPJ destinatario"_s, orDash(d.recipientCnpj), 220, true},
      {u"Chave"_s, d.accessKey, 460, true, true},
      {u"NSU"_s, orDash(d.nsu), 220, true},
      {u"Protocolo"_s, orDash(d.protocol), 220, true},
  };
  // Measures a temporary button, gone at the end of the statement, so that boxes without a button
  // get the same height.
  const int copySide = delmora::DActionButton(icon::contentCopy, u"Copiar"_s).sizeHint().height();
  auto* flowHolder = new QWidget;
  auto* flow = new WrapLayout(10, 10, flowHolder);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const Field& field : fields) {
    // The copy buttons copy the bare values, not what stands in for an empty one.
    Field shown = field;
    if (field.copyable && field.label == u"Numero") shown.value = d.number;
    flow->addWidget(fieldBox(shown, copy, copySide));
    // Keeps label and displayed text in the order of the boxes, with dashes where a value is
    // missing.
    m_fields.append({field.label, field.value});
  }
  body->addWidget(flowHolder);

  auto* itemsHead = new QHBoxLayout;
  itemsHead->addWidget(sectionTitle(u"Itens"_s));
  itemsHead->addStretch(1);
  itemsHead->addWidget(
      new StatusChip(QString::number(d.items.size()) + u" item(ns)"_s, Tone::Info));
  body->addLayout(itemsHead);
  // No table is made for an empty list, so code that touches m_items later has to allow for null.
  if (d.items.isEmpty()) {
    body->addWidget(new InlineEmptyState(icon::inventory2Outlined.toString(),
                                         u"Itens indisponiveis para este documento fiscal."_s));
  } else {
    m_items = new QTableView;
    m_items->setObjectName(u"fiscalDocumentItems"_s);
    m_items->setAccessibleName(u"Itens"_s);
    // The table is the parent of its rows model and deletes it along with itself.
    m_items->setModel(new FiscalDocumentItemRows(d.items, m_items));
    // Cells, as the operator selects and copies them.
    setUpList(*m_items, {.horizontalBar = Qt::ScrollBarAsNeeded,
                         .verticalBar = Qt::ScrollBarAsNeeded,
                         .selectionBehavior = QAbstractItemView::SelectItems});
    setUpFixedRowGrid(*m_items, 1);
    m_items->setItemDelegate(new ItemCellDelegate(m_items));
    auto* keys = new ListKeys(*m_items, -1, {});
    keys->setCopy([copy](const QString& text) {
      // With nothing to copy the caller's function is not called, so it never receives an empty
      // text.
      if (!text.isEmpty()) copy(text);
    });
    // Must come before the columns are sized, since bold titles are wider and the heading counts
    // towards a column's width.
    applyItemsLook();
    m_items->resizeColumnsToContents();
    // Set after the sizing, which would otherwise overwrite it. A long description then wraps
    // within 280 instead of stretching the table.
    m_items->setColumnWidth(FiscalDocumentItemRows::kDescriptionColumn, 280);
    body->addWidget(m_items);
  }
  body->addStretch(1);
}

// Needs the table to exist. It sets absolute values and adds nothing to earlier ones, so it can
// run again at each theme change.
void FiscalDocumentDetailsDialog::applyItemsLook() {
  const AppDelmoraColors p = paletteAt(this);
  // The heading row tinted lightly with the brand colour, its titles in bold.
  QHeaderView& heading = *m_items->horizontalHeader();
  QPalette colors = heading.palette();
  colors.setColor(QPalette::Button, colorOver(p.surface, withOpacity(p.brand, 0.12)));
  colors.setColor(QPalette::ButtonText, p.textPrimary);
  heading.setPalette(colors);
  QFont bold = heading.font();
  bold.setBold(true);
  heading.setFont(bold);
  // Room for a description on two lines; a longer one is cut.
  const int rowHeight = 2 * m_items->fontMetrics().lineSpacing() + 12;
  m_items->verticalHeader()->setDefaultSectionSize(rowHeight);
  const int rows = m_items->model()->rowCount();
  // Tall enough for the heading, all rows, the horizontal bar and the frame, but never asking for
  // more than 420. With rows of 46, a heading of 30, a bar of 14 and a frame of 1, three rows need
  // 30 + 138 + 14 + 2 = 184; twenty rows would pass the limit, so the table scrolls.
  m_items->setMinimumHeight(std::min(420, heading.sizeHint().height() + rows * rowHeight +
                                              m_items->horizontalScrollBar()->sizeHint().height() +
                                              2 * m_items->frameWidth()));
}

bool FiscalDocumentDetailsDialog::event(QEvent* event) {
  // The null test covers documents without items as well as events that arrive before the table is
  // made. The event goes on to the base class in either case.
  if (m_items && delmora::ThemeScope::rereadsTheme(*event)) applyItemsLook();
  return FullScreenDialog::event(event);
}

// The details and the copy function are moved into the dialog, which is then handed over with its
// ownership, so nothing here refers to the caller's objects during the wait.
QCoro::Task<> showFiscalDocumentDetails(QWidget* context, FiscalDocumentDetails details,
                                        std::function<void(const QString&)> copy) {
  auto dialog = std::make_unique<FiscalDocumentDetailsDialog>(std::move(details), std::move(copy));
  co_await showFullScreenDialog(context, std::move(dialog));
}
