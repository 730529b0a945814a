/*
 * Builds a card that takes two lists of codes, previews the products they match and offers to
 * apply the result. The constructor wires the caller's texts and callbacks into the widgets; from
 * then on render is the one place that brings in new state, and it may be called any number of
 * times. One busy flag, set while a preview or an apply runs, locks the inputs together. The
 * preview goes into a table model, and a delegate paints its cells, choosing the form by column.
 */
#include "app/features/settings/view/lc224_card.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/features/settings/model/lc224_preview_rows.h"
#include "app/features/settings/view/settings_card_widgets.h"
#include "app/helpers/text_model.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::DButtonVariant;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

constexpr int kRowHeight = 48;
constexpr int kTableWidth = 760;
constexpr int kListHeight = 360;
constexpr int kHeaderHeight = 36;
// The widths of the first three columns. The extra 12 in the first makes up for the wider left
// inset its cells are painted with.
constexpr int kColumnWidths[] = {90 + 12, 110, 120};

// Gives a row its background and line colour: a faint border tint under the pointer, otherwise
// nothing, so the card shows through.
RowLook previewRowLook(const QModelIndex&, const RowState& state, const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  RowLook look;
  look.fill = state.hovered ? withOpacity(p.border, 0.3) : QColor(Qt::transparent);
  look.line = p.border;
  return look;
}

// The preview's cells: the status with its sign, the code, the NCM, and the product's
// description over its NCM in the ERP.
class PreviewCellDelegate final : public ListDelegate {
 public:
  explicit PreviewCellDelegate(QAbstractItemView* view) : ListDelegate(previewRowLook, view) {}

 protected:
  // Paints one cell by hand. The status and product columns have forms of their own; the others
  // fall to the default, a single line of text.
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override {
    const QWidget* w = view();
    const Theme& theme = Theme::of(w);
    const AppDelmoraColors p = paletteAt(w);
    // The first column is inset by 12 on the left and the others by 6, so the text does not touch
    // the frame.
    QRect box = option.rect.adjusted(index.column() == 0 ? 12 : 6, 0, -6, 0);
    const QString text = index.data().toString();
    switch (index.column()) {
      case Lc224PreviewRows::Status: {
        const bool applies = index.data(Lc224PreviewRows::AppliesRole).toBool();
        // An 18-pixel square centred on the cell's height. The text below starts at 24, which
        // leaves 6 pixels after the sign.
        const QRect sign(box.left(), box.center().y() - 9, 18, 18);
        delmora::Icons::paint(painter, applies ? icon::checkCircle : icon::blockRounded, sign, 18,
                              applies ? p.success : theme.colors.error);
        painter.setFont(theme.text.bodySmall.font(600));
        painter.setPen(p.textSecondary);
        paintElidedText(painter, box.adjusted(24, 0, 0, 0), text);
        break;
      }
      case Lc224PreviewRows::Product: {
        // In a cell 48 high, half is 24: the description takes pixels 4 to 24, aligned to its
        // bottom, and the detail 26 to 44, aligned to its top. The two lines thus meet around the
        // middle with a gap of 2.
        const int half = box.height() / 2;
        painter.setFont(theme.text.bodySmall.font(700));
        painter.setPen(p.textPrimary);
        paintElidedText(painter, QRect(box.left(), box.top() + 4, box.width(), half - 4), text,
                        Qt::AlignLeft | Qt::AlignBottom);
        painter.setFont(theme.text.labelSmall.font());
        painter.setPen(p.textMuted);
        paintElidedText(painter, QRect(box.left(), box.top() + half + 2, box.width(), half - 6),
                        index.data(Lc224PreviewRows::DetailRole).toString(),
                        Qt::AlignLeft | Qt::AlignTop);
        break;
      }
      default:
        painter.setFont(theme.text.bodySmall.font(600));
        painter.setPen(p.textPrimary);
        paintElidedText(painter, box, text);
    }
  }
};

}  // namespace

// One list of codes with its title, import button and text field. The field works directly on the
// given text model, which must outlive the box. The name also gives the button and the field their
// object names, so it has to differ between boxes for them to be told apart.
Lc224TextBox::Lc224TextBox(const QString& title, const QString& description, TextModel& list,
                           std::function<QCoro::Task<>()> import, const QString& name,
                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(title);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new TintedBox(paletteBox(&AppDelmoraColors::inputFill, 8));
  outer->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  auto* head = new QHBoxLayout;
  auto* titleLabel = new ThemedLabel(title, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  });
  titleLabel->setMinimumWidth(160);
  head->addWidget(titleLabel, 1);
  m_import = settingsButton(icon::outboxOutlined, u"Importar CSV"_s, DButtonVariant::Outlined,
                            std::move(import), name + u"Import"_s);
  // Both boxes have a button with the same caption, so the title is added for screen readers.
  m_import->setAccessibleName(u"Importar CSV: "_s + title);
  head->addWidget(m_import, 0, Qt::AlignVCenter);
  column->addLayout(head);
  column->addSpacing(6);
  column->addWidget(settingsNote(description));
  column->addSpacing(10);
  TextInputSpec spec;
  spec.hint = u"03.02\n0302.51.00\n0713.33"_s;
  spec.maxLines = 8;
  spec.maxLength = std::nullopt;
  spec.inputHints = Qt::ImhMultiLine;
  m_input = new AppTextInput(list, spec);
  m_input->setObjectName(name + u"Text"_s);
  m_input->setAccessibleName(title);
  // The inner editor may be absent, so it is checked first. Where it exists it gets the title as
  // well, since it is a widget of its own to a screen reader.
  if (QPlainTextEdit* text = m_input->plainTextEdit()) text->setAccessibleName(title);
  column->addWidget(m_input);
}

// Locks typing and importing together, so neither way of changing the list stays open while the
// other is closed.
void Lc224TextBox::setBoxEnabled(bool enabled) {
  m_input->setFieldEnabled(enabled);
  m_import->setEnabled(enabled);
}

// Moves each callback out of actions into the widget that uses it. Nothing is filled in here: the
// branches, the message and the preview arrive with render, which should follow before the card is
// shown.
Lc224Card::Lc224Card(Lc224CardTexts texts, Lc224CardActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"Lc224Card"_s);
  QVBoxLayout& column =
      settingsCardColumn(this, icon::factCheckOutlined, u"LC 224/2025"_s,
                         u"Marque produtos pelo NCM gravando participa_lei_224_2025 no Trelmo."_s);
  auto* selection = new QWidget;
  auto* row = new SwitchLayout(760, 12, selection);
  row->setContentsMargins(0, 0, 0, 0);
  // The filter callback is moved into the lambda, which then owns it for as long as the dropdown's
  // handler lives.
  m_branch = new SettingsBranchChoice(
      u"Cadastro usado"_s, u"Primeira filial carregada"_s, 360,
      [set = std::move(actions.setFilter)](const QString& value) { set(value); }, u"lc224Branch"_s);
  addBottomAligned(*row, m_branch->dropdown(), 0);
  m_preview = settingsButton(icon::search, u"Conferir"_s, DButtonVariant::Filled,
                             std::move(actions.preview), u"lc224Preview"_s);
  m_apply = settingsButton(icon::doneAll, u"Aplicar"_s, DButtonVariant::Outlined,
                           std::move(actions.apply), u"lc224Apply"_s);
  addBottomAligned(*row, settingsButtonRow({m_preview, m_apply}, 10), 1);
  column.addWidget(selection);
  column.addSpacing(14);

  auto* lists = new QWidget;
  m_listsRow = new SwitchLayout(900, 12, lists);
  m_listsRow->setContentsMargins(0, 0, 0, 0);
  m_inclusion = new Lc224TextBox(
      u"NCMs que entram"_s,
      u"Cole o anexo ou importe CSV. Pontos sao ignorados; codigo curto vale como prefixo."_s,
      texts.inclusion, std::move(actions.importInclusion), u"lc224Inclusion"_s);
  m_exception = new Lc224TextBox(
      u"Excecoes"_s, u"NCMs que ficam fora mesmo quando casam com a lista principal."_s,
      texts.exception, std::move(actions.importException), u"lc224Exception"_s);
  m_listsRow->addWidget(m_inclusion);
  m_listsRow->addWidget(m_exception);
  column.addWidget(lists);

  m_message = new InlineInfoState(icon::infoOutline.toString(), QString());
  m_message->setObjectName(u"lc224Message"_s);
  column.addSpacing(12);
  column.addWidget(m_message);

  m_tableHolder = new QWidget;
  auto* tableColumn = new QVBoxLayout(m_tableHolder);
  // The gap of 12 above the table belongs to the holder, so it disappears with the table when
  // there is no preview.
  tableColumn->setContentsMargins(0, 12, 0, 0);
  auto* frame = new TintedBox([](const QWidget* w) {
    return BoxLook{Qt::transparent, paletteAt(w).border, 8};
  });
  auto* frameColumn = new QVBoxLayout(frame);
  // One pixel on each side keeps the table from covering the frame's border.
  frameColumn->setContentsMargins(1, 1, 1, 1);
  m_previewRows = new Lc224PreviewRows(this);
  m_table = new QTableView;
  m_table->setObjectName(u"lc224PreviewTable"_s);
  m_table->setAccessibleName(u"Produtos da previa LC 224"_s);
  m_table->setModel(m_previewRows);
  setUpList(*m_table, {.horizontalBar = Qt::ScrollBarAsNeeded,
                       .verticalBar = Qt::ScrollBarAsNeeded,
                       .seeThrough = true});
  setUpFixedRowGrid(*m_table, kRowHeight);
  m_table->horizontalHeader()->setFixedHeight(kHeaderHeight);
  m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The delegate is a child of the table, as the view does not take ownership of a delegate by
  // itself.
  m_table->setItemDelegate(new PreviewCellDelegate(m_table));
  for (int c = 0; c < 3; ++c) m_table->setColumnWidth(c, kColumnWidths[c]);
  // The first three columns take 102 + 110 + 120 = 332 of the 760 pixels, which leaves 428 for the
  // product.
  fillWithColumn(*m_table, Lc224PreviewRows::Product,
                 kTableWidth - kColumnWidths[0] - kColumnWidths[1] - kColumnWidths[2]);
  frameColumn->addWidget(m_table);
  tableColumn->addWidget(frame);
  column.addWidget(m_tableHolder);
}

// Brings the whole card in line with the input. It reads no earlier state, so the caller must pass
// the full input each time and not only what changed.
void Lc224Card::render(const Lc224CardInput& input) {
  const bool previewing = input.previewing;
  const bool applying = input.applying;
  const bool busy = previewing || applying;
  const QList<Lc224ProductPreview>& preview = input.preview;
  // One product that applies is enough. An empty preview leaves this false.
  bool anyApplies = false;
  for (const Lc224ProductPreview& product : preview) anyApplies |= product.applies;
  m_branch->render(input.branches, input.filter, !busy);
  renderSettingsButton(*m_preview, previewing, u"Conferir"_s, u"Conferindo"_s, !busy);
  // When idle, the condition needs a preview in which at least one product applies: three products
  // that are all blocked leave it false. It is false while a preview runs and true while the apply
  // itself runs.
  renderSettingsButton(*m_apply, applying, u"Aplicar"_s, u"Aplicando"_s,
                       applying || (!preview.isEmpty() && !busy && anyApplies));
  m_inclusion->setBoxEnabled(!busy);
  m_exception->setBoxEnabled(!busy);
  // A message made only of spaces counts as none and hides the line.
  m_message->setVisible(!input.message.trimmed().isEmpty());
  m_message->setMessage(input.message);
  // With no products the holder is hidden, so the height worked out below for zero rows is not
  // seen.
  m_tableHolder->setVisible(!preview.isEmpty());
  m_previewRows->setProducts(preview);
  const int rows = int(preview.size());
  // The table grows with its rows up to 360 pixels and scrolls beyond that. Five rows need 240 and
  // fit; eight would need 384 and are cut to 360, which shows seven and a half rows.
  const int listHeight = std::min(kListHeight, rows * kRowHeight);
  // Room for the sideways scroll bar a narrow card shows.
  m_table->setFixedHeight(kHeaderHeight + listHeight + 2 +
                          m_table->horizontalScrollBar()->sizeHint().height());
}

AppDropdown& Lc224Card::branchChoice() const {
  return *m_branch->dropdown();
}
