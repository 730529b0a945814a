/*
 * Edits a list of code pairs as one-line rows, with buttons to add a pair and to restore the
 * defaults. The row class places its own children by hand and reports removal through a callback;
 * the editor owns the model and builds a row for each mapping in it. Host renders and model
 * changes both end in renderShown, which rebuilds the rows only when the model's rowsVersion has
 * moved and then refreshes numbers, enabled state, error and empty state.
 */
#include "app/features/settings/view/icms_cst_csosn_mappings_editor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/settings/model/icms_cst_csosn_editor_model.h"
#include "app/features/settings/view/icms_table_box.h"
#include "app/features/settings/view/settings_compact_fields.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {
// The row's sizeHint in the header repeats 680 and 36 as plain numbers, so change them together.
constexpr int kMappingsWideFrom = 680, kMappingPad = 8, kMappingGap = 6, kMappingLine = 36;

}  // namespace

// The mapping itself is not kept: only its three texts are handed to the fields, which need them
// for as long as the row lives.
IcmsCstCsosnRowView::IcmsCstCsosnRowView(EditableIcmsCstCsosnMapping& mapping,
                                         std::function<void()> remove, QWidget* parent)
    : QWidget(parent), m_removeAction(std::move(remove)) {
  setObjectName(u"IcmsCstCsosnRow"_s);
  setFixedHeight(kMappingLine);
  m_position = makeRowPosition(this);
  m_cst = new CompactTextField(mapping.cst(), {u"CST"_s, {}, 3, true}, this);
  m_csosn = new CompactTextField(mapping.csosn(), {u"CSOSN"_s, {}, 3, true}, this);
  m_descricao = new CompactTextField(mapping.descricao(), {u"Descricao"_s, {}, 120, false}, this);
  m_remove = new CompactIconButton(icon::deleteOutline, u"Remover par"_s, this);
}

bool IcmsCstCsosnRowView::wideAt(int width) {
  return width >= kMappingsWideFrom;
}

// The row number and the enabled state come from the editor; the texts are not touched here, since
// the fields work on the mapping's own models.
void IcmsCstCsosnRowView::render(int position, bool enabled) {
  m_position->setText(QString::number(position));
  for (CompactTextField* field : {m_cst, m_csosn, m_descricao}) field->setFieldEnabled(enabled);
  m_remove->setEnabledAction(enabled, m_removeAction);
}

void IcmsCstCsosnRowView::resizeEvent(QResizeEvent*) {
  // At a width of 680 the line has 664 pixels. The four fixed columns take 252 and the four gaps
  // 24, which leaves 388 for the description. The fixed widths must match the header built in the
  // editor.
  const QRect line(kMappingPad, 0, width() - 2 * kMappingPad, kMappingLine);
  if (wideAt(width())) {
    placeLine({{m_position, 40}, {m_cst, 84}, {m_csosn, 94}, {m_descricao, 0}, {m_remove, 34}},
              line, kMappingGap);
    return;
  }
  // Narrow: the gaps stand only between the three fields.
  placeLine({{m_position, 34}}, line, 0);
  // The fields start after the 34 pixels of the number and stop where the button begins. In a row
  // 400 wide with a button of 30, they run from 42 to 362.
  placeLine({{m_cst, 76}, {m_csosn, 82}, {m_descricao, 0}},
            line.adjusted(34, 0, -m_remove->width(), 0), kMappingGap);
  // QRect::right() is the last pixel inside the rectangle, so the 1 is added to get the edge: 391
  // + 1 - 30 = 362 in the same example.
  placeLine({{m_remove, m_remove->width()}},
            QRect(line.right() + 1 - m_remove->width(), 0, m_remove->width(), kMappingLine), 0);
}

IcmsCstCsosnMappingsEditor::IcmsCstCsosnMappingsEditor(TextModel& controller, QWidget* parent)
    : QWidget(parent),
      m_model(new IcmsCstCsosnEditorModel(controller, this)),
      m_render(this, [this] { renderShown(); }) {
  setObjectName(u"IcmsCstCsosnMappingsEditor"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // The header helper takes a single widget for its end, so the two buttons share this holder.
  auto* buttons = new QWidget(this);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(4);
  m_add = new CompactIconButton(icon::addRounded, u"Adicionar par"_s, buttons);
  m_restore = new CompactIconButton(icon::restoreRounded, u"Restaurar padrao"_s, buttons);
  buttonRow->addWidget(m_add);
  buttonRow->addWidget(m_restore);
  m_count = makeEditorHeader(u"Equivalencia CST/CSOSN"_s, buttons, *column, this);
  // Built without a message; renderShown fills it in when the model reports an error.
  m_error = new InlineErrorState(InlineErrorLook::AlertText, QString(),
                                 u"Nao foi possivel ler a equivalencia atual"_s);
  m_error->setObjectName(u"mappingsError"_s);
  column->addWidget(m_error);
  // The last column has no title: it only keeps the 34 pixels of the remove button, so that the
  // headings stand over their cells.
  m_table = new IcmsTableBox(
      [](int width) { return IcmsCstCsosnRowView::wideAt(width); },
      makeCompactTableHeader(
          {{u"#"_s, 40}, {u"CST"_s, 84}, {u"CSOSN"_s, 94}, {u"Descricao"_s, 0}, {QString(), 34}},
          nullptr),
      this);
  column->addWidget(m_table);
  m_empty = new InlineEmptyState(
      icon::compareArrowsRounded.toString(),
      u"Nenhum par cadastrado. Restaure o padrao ou adicione os pares CST/CSOSN."_s, this);
  column->addWidget(m_empty);
  // Asked for through m_render and not drawn here, because a row's remove button can be the source
  // of the change and a rebuild deletes that button.
  connect(m_model, &StatePart::changed, this, [this] { m_render.request(); });
}

// The model, a child of this widget, is still alive at this point and is deleted later with the
// other children.
IcmsCstCsosnMappingsEditor::~IcmsCstCsosnMappingsEditor() {
  m_model->markLeft();
}

// Reloading comes before drawing, so that pairs changed outside are in the model when the versions
// are compared.
void IcmsCstCsosnMappingsEditor::render(bool enabled) {
  m_enabled = enabled;
  m_model->reloadIfChangedOutside();
  renderShown();
}

void IcmsCstCsosnMappingsEditor::renderShown() {
  if (m_rowsVersion != m_model->rowsVersion()) {
    auto& table = static_cast<IcmsTableBox&>(*m_table);
    qDeleteAll(m_rows);
    m_rows.clear();
    for (EditableIcmsCstCsosnMapping* mapping : m_model->mappings()) {
      // The callback keeps the mapping's pointer, so removal hits the right pair even when its
      // number has changed since the row was built.
      auto* row = new IcmsCstCsosnRowView(
          *mapping, [model = m_model, mapping] { model->removeMapping(mapping); }, &table);
      table.addRow(row);
      m_rows.append(row);
    }
    m_rowsVersion = m_model->rowsVersion();
  }
  // Runs after a rebuild as well as without one: new rows get their number and enabled state only
  // here.
  for (qsizetype i = 0; i < m_rows.size(); ++i) m_rows[i]->render(int(i) + 1, m_enabled);
  m_count->setText(QString::number(m_rows.size()) + u" par(es)"_s);
  m_add->setEnabledAction(m_enabled, [model = m_model] { model->addMapping(); });
  m_restore->setEnabledAction(m_enabled, [model = m_model] { model->restoreDefaults(); });
  const auto& error = m_model->loadError();
  m_error->setVisible(error.has_value());
  // Without an error the old message stays in place, out of sight because the line is hidden.
  if (error) m_error->setMessage(*error);
  // The column headings are part of the table, so an empty list hides them too and shows only the
  // empty state.
  m_table->setVisible(!m_rows.isEmpty());
  m_empty->setVisible(m_rows.isEmpty());
}
