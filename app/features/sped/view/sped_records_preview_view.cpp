/*
 * Shows one page of a block's records as editable grids and keeps the section in step with its
 * model. A change in the model leads to render, which sets the pager, shows exactly one of the
 * error, loading, empty or grid areas, and hands listed records to renderGrids. Edits travel the
 * other way: grid callbacks call the model, and its next change is painted by the same route.
 * Grids are rebuilt only when the record keys differ; otherwise they are updated in place.
 */
#include "app/features/sped/view/sped_records_preview_view.h"

#include <QVBoxLayout>

#include "app/features/sped/view/sped_record_grid.h"
#include "app/features/sped/view/sped_record_pager.h"
#include "app/helpers/text_model.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// Compares the identity keys in order and nothing else: A, B against B, A is a difference, while a
// changed field value under the same keys is not.
bool sameRecords(const QList<SpedRecord>& a, const QList<SpedRecord>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].identityKey() != b[i].identityKey()) return false;
  return true;
}

// The cells of a group as the grid takes them: each field's text model and whether it is busy.
SpedGridRows gridRows(SpedRecordsPreviewModel& model, const QList<SpedRecord>& group) {
  SpedGridRows rows;
  rows.records = group;
  for (const SpedRecord& record : group) {
    // Cells follow the order of record.fields and rows that of the group, so rows.cells[i][j]
    // belongs to field j of rows.records[i].
    QList<SpedGridCell> cells;
    cells.reserve(record.fields.size());
    const QString identity = record.identityKey();
    for (const SpedRecordField& field : record.fields)
      cells.append({model.controllerFor(record, field.name),
                    model.busyCells().contains(model.cellKey(identity, field.name))});
    rows.cells.append(std::move(cells));
  }
  return rows;
}

}  // namespace

SpedRecordsPreviewView::SpedRecordsPreviewView(AppContext& context, SpedPreviewInputs inputs,
                                               SpedRecordsPreviewModel::Reload reload,
                                               QWidget* parent)
    : ScreenView(parent),
      m_model(new SpedRecordsPreviewModel(context, std::move(inputs), std::move(reload), this)) {
  setObjectName(u"spedRecordsPreview"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(
      new SectionTitle(icon::tableChartOutlined.toString(), u"Registros do bloco"_s,
                       u"Pagina retornada pelo ultimo snapshot consolidado do motor SPED."_s));
  m_pager = new SpedRecordPager([this](qint64 page) { return m_model->loadPage(page); });
  column->addWidget(m_pager);
  m_error = new InlineErrorState(InlineErrorLook::Note, icon::errorOutline.toString(), QString());
  m_error->setObjectName(u"spedRecordsError"_s);
  column->addWidget(m_error);
  m_loading = new InlineLoadingState(u"Carregando registros do bloco..."_s);
  column->addWidget(m_loading);
  m_empty =
      new InlineEmptyState(icon::inbox.toString(), u"Nenhum registro retornado para este bloco."_s);
  column->addWidget(m_empty);
  m_gridHolder = new QWidget;
  m_gridColumn = new QVBoxLayout(m_gridHolder);
  m_gridColumn->setContentsMargins(0, 0, 0, 0);
  m_gridColumn->setSpacing(10);
  column->addWidget(m_gridHolder);
  m_message = new InlineInfoState(icon::infoOutline.toString(), QString());
  m_message->setObjectName(u"spedRecordsMessage"_s);
  column->addWidget(m_message);

  // Connected before start, so a change made while starting is not missed; every widget that
  // render touches exists by now.
  renderOn(m_model, &StatePart::changed);
  m_model->start();
  render();
}

QList<QWidget*> SpedRecordsPreviewView::grids() const {
  return {m_grids.cbegin(), m_grids.cend()};
}

QString SpedRecordsPreviewView::pagerText() const {
  return m_pager->pageText();
}

void SpedRecordsPreviewView::render() {
  const SpedRecordsPreviewModel& m = *m_model;
  m_pager->render(
      {.page = {.page = m.page(), .size = SpedRecordsPreviewModel::kPageSize, .total = m.total()},
       .loading = m.loading(),
       .canGoBack = m.canGoBack(),
       .canGoForward = m.canGoForward()});
  const bool failed = m.error().has_value();
  m_error->setVisible(failed);
  if (failed) m_error->setMessage(*m.error());
  // A failure wins over a running load: with both set, only the error box shows here, though the
  // pager still shows its ring.
  m_loading->setVisible(!failed && m.loading());
  const bool empty = !failed && !m.loading() && m.records().isEmpty();
  m_empty->setVisible(empty);
  const bool listed = !failed && !m.loading() && !m.records().isEmpty();
  m_gridHolder->setVisible(listed);
  if (listed) renderGrids();
  m_message->setVisible(m.message().has_value());
  if (m.message()) m_message->setMessage(*m.message());
}

void SpedRecordsPreviewView::renderGrids() {
  SpedRecordsPreviewModel& m = *m_model;
  const QList<QList<SpedRecord>> groups = SpedRecordsPreviewModel::recordGroups(m.records());
  // Must be worked out before m_gridRecords is overwritten below, or the lists would compare equal
  // and the old grids would stay.
  const bool rebuilt = !sameRecords(m_gridRecords, m.records());
  m_gridRecords = m.records();
  if (rebuilt) {
    // Deleting a widget also takes it out of its layout, so only the pointer list needs clearing.
    qDeleteAll(m_grids);
    m_grids.clear();
    for (const QList<SpedRecord>& group : groups) {
      // Copied into the scroll callback below, since groups is local and the grid outlives this
      // call.
      const QString identity = group.first().identityKey();
      auto* grid = new SpedRecordGrid(
          {[this](const SpedRecord& record, const QString& field, const QString& text) {
             m_model->saveField(record, field, text);
           },
           [this](const SpedRecord& record, const QString& field) {
             m_model->rollbackField(record, field);
           },
           [this](const SpedRecord& record) { m_model->rollbackRecord(record); },
           [this, identity](int offset) { m_model->setScrollOffset(identity, offset); }});
      m_gridColumn->addWidget(grid);
      // Shown now rather than on the next turn of the loop, so the reply's frame holds it.
      grid->show();
      m_grids.append(grid);
    }
  }
  for (qsizetype i = 0; i < groups.size() && i < m_grids.size(); ++i) {
    m_grids[i]->render(gridRows(m, groups[i]));
    // Only new grids get the saved offset, after their rows are in; moving a kept grid could
    // disturb the scroll position the user has now.
    if (rebuilt) m_grids[i]->restoreOffset(m.scrollOffsetFor(groups[i].first().identityKey()));
  }
}
