#include "app/features/sped/view/sped_records_preview_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/shared_visuals.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {

bool sameRecords(const QList<SpedRecord>& a, const QList<SpedRecord>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].identityKey() != b[i].identityKey()) return false;
  return true;
}

// Stands where the group's grid goes: its header row, the first record's code and name with
// the group's count.
QWidget* groupPlaceholder(const QList<SpedRecord>& group, const QColor& info) {
  auto* box = new TintedBox(paletteBox(&AppDelmoraColors::inputFill, 8));
  box->setObjectName(u"spedRecordGroup"_s);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  auto* title =
      new ThemedLabel(group.first().code + u" - "_s + group.first().name, [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
      });
  title->setTextFormat(Qt::PlainText);
  row->addWidget(title, 1);
  auto* count = new StatusChip(QString::number(group.size()) + u" registro(s)"_s, info);
  row->addWidget(count, 0, Qt::AlignVCenter);
  box->setAccessibleName(title->text());
  return box;
}

}  // namespace

SpedRecordsPreviewView::SpedRecordsPreviewView(AppContext& context, SpedPreviewInputs inputs,
                                               SpedRecordsPreviewModel::Reload reload,
                                               QWidget* parent)
    : QWidget(parent),
      m_model(new SpedRecordsPreviewModel(context, std::move(inputs), std::move(reload), this)),
      m_render(this, [this] { render(); }) {
  setObjectName(u"spedRecordsPreview"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(
      new SectionTitle(icon::tableChartOutlined.toString(), u"Registros do bloco"_s,
                       u"Pagina retornada pelo ultimo snapshot consolidado do motor SPED."_s));
  m_pager = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(800), paletteAt(w).textSecondary};
  });
  m_pager->setObjectName(u"spedRecordsPager"_s);
  column->addWidget(m_pager);
  m_error = new InlineInfoState(icon::errorOutline.toString(), QString());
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

  connect(m_model, &StatePart::changed, this, [this] { m_render.request(); });
  m_model->start();
  render();
}

SpedRecordsPreviewView::~SpedRecordsPreviewView() {
  m_model->markLeft();
}

QList<QWidget*> SpedRecordsPreviewView::grids() const {
  return m_gridHolder->findChildren<QWidget*>(u"spedRecordGroup"_s, Qt::FindDirectChildrenOnly);
}

QString SpedRecordsPreviewView::pagerText() const {
  return m_pager->text();
}

void SpedRecordsPreviewView::render() {
  const SpedRecordsPreviewModel& m = *m_model;
  m_pager->setText(u"Pagina "_s + QString::number(m.page()) + u'/' + QString::number(m.lastPage()));
  const bool failed = m.error().has_value();
  m_error->setVisible(failed);
  if (failed) m_error->setMessage(*m.error());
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
  if (sameRecords(m_gridRecords, m_model->records())) return;
  m_gridRecords = m_model->records();
  for (QWidget* grid : grids()) delete grid;
  for (const QList<SpedRecord>& group : SpedRecordsPreviewModel::recordGroups(m_gridRecords))
    m_gridColumn->addWidget(groupPlaceholder(group, paletteAt(this).info));
}
