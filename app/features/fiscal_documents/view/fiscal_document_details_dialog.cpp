#include "app/features/fiscal_documents/view/fiscal_document_details_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/helpers/date_text.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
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

QString orDash(const std::optional<QString>& text) {
  return text ? orDash(*text) : u"-"_s;
}

QString money(const std::optional<double>& value) {
  return value ? formatFiscalDocumentCurrency(*value) : u"-"_s;
}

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
  const bool mono = field.mono;
  auto* value = new ClampedText(
      [mono](const QWidget* w) {
        QFont font = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                          : Theme::of(w).text.bodyMedium.font(700);
        if (mono) {
          font.setPixelSize(13);
          font.setBold(true);
        }
        return TextLook{font, paletteAt(w).textPrimary};
      },
      2);
  value->setText(field.value);
  value->setToolTip(Qt::convertFromPlainText(field.value));
  texts->addWidget(value);
  row->addLayout(texts, 1);
  row->addStrut(copySide);
  if (field.copyable) {
    auto* button = new delmora::DActionButton(icon::contentCopy, u"Copiar"_s);
    button->setAccessibleName(u"Copiar "_s + field.label);
    button->setAction([copy, text = field.value] { copy(text); });
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  return box;
}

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
  const QList<Field> fields = {
      {u"Modelo"_s, d.modelLabel(), 220},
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
  const int copySide = delmora::DActionButton(icon::contentCopy, u"Copiar"_s).sizeHint().height();
  auto* flowHolder = new QWidget;
  auto* flow = new WrapLayout(10, 10, flowHolder);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const Field& field : fields) {
    // The copy buttons copy the bare values, not what stands in for an empty one.
    Field shown = field;
    if (field.copyable && field.label == u"Numero") shown.value = d.number;
    flow->addWidget(fieldBox(shown, copy, copySide));
    m_fields.append({field.label, field.value});
  }
  body->addWidget(flowHolder);

  auto* itemsHead = new QHBoxLayout;
  itemsHead->addWidget(sectionTitle(u"Itens"_s));
  itemsHead->addStretch(1);
  m_itemsChip =
      new StatusChip(QString::number(d.items.size()) + u" item(ns)"_s, paletteAt(this).info);
  itemsHead->addWidget(m_itemsChip);
  body->addLayout(itemsHead);
  if (d.items.isEmpty()) {
    body->addWidget(new InlineEmptyState(icon::inventory2Outlined.toString(),
                                         u"Itens indisponiveis para este documento fiscal."_s));
  } else {
    const QStringList headers = {u"Item"_s,     u"Codigo"_s, u"Descricao"_s, u"EAN"_s,
                                 u"NCM"_s,      u"CFOP"_s,   u"Qtd"_s,       u"Un"_s,
                                 u"Unitario"_s, u"Total"_s,  u"CST"_s,       u"ICMS"_s};
    m_items = new QTableWidget(int(d.items.size()), int(headers.size()));
    m_items->setObjectName(u"fiscalDocumentItems"_s);
    m_items->setAccessibleName(u"Itens"_s);
    m_items->setHorizontalHeaderLabels(headers);
    m_items->verticalHeader()->hide();
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->setWordWrap(true);
    m_items->setShowGrid(false);
    m_items->setTextElideMode(Qt::ElideRight);
    m_items->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_items->setSortingEnabled(false);
    for (int r = 0; r < d.items.size(); ++r) {
      const FiscalDocumentDetailItem& item = d.items[r];
      const QStringList cells = {QString::number(item.itemNumber),
                                 orDash(item.productCode),
                                 orDash(item.description),
                                 orDash(item.ean),
                                 orDash(item.ncm),
                                 orDash(item.cfop),
                                 formatFiscalDocumentNumber(item.quantity),
                                 orDash(item.unit),
                                 money(item.unitValue),
                                 money(item.totalValue),
                                 orDash(item.cst),
                                 money(item.icmsValue)};
      for (int c = 0; c < cells.size(); ++c) {
        auto* cell = new QTableWidgetItem(cells[c]);
        cell->setToolTip(Qt::convertFromPlainText(cells[c]));
        m_items->setItem(r, c, cell);
      }
    }
    applyItemsLook();
    m_items->resizeColumnsToContents();
    m_items->setColumnWidth(2, 280);
    body->addWidget(m_items);
  }
  body->addStretch(1);
}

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
  const int rows = m_items->rowCount();
  m_items->setMinimumHeight(std::min(420, heading.sizeHint().height() + rows * rowHeight +
                                              m_items->horizontalScrollBar()->sizeHint().height() +
                                              2 * m_items->frameWidth()));
}

bool FiscalDocumentDetailsDialog::event(QEvent* event) {
  // Made before it reached the window, the chip took the colour of no theme.
  if (m_itemsChip && delmora::ThemeScope::rereadsTheme(*event)) {
    m_itemsChip->setColor(paletteAt(this).info);
    if (m_items) applyItemsLook();
  }
  return FullScreenDialog::event(event);
}

QCoro::Task<> showFiscalDocumentDetails(QWidget* context, FiscalDocumentDetails details,
                                        std::function<void(const QString&)> copy) {
  auto dialog = std::make_unique<FiscalDocumentDetailsDialog>(std::move(details), std::move(copy));
  co_await showFullScreenDialog(context, std::move(dialog));
}
