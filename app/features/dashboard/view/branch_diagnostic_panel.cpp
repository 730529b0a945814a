#include "app/features/dashboard/view/branch_diagnostic_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/widget_pool.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

TinyInfoChip::TinyInfoChip(QString iconName, QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::inputFill, 11), parent) {
  setObjectName(u"TinyInfoChip"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(7, 3, 9, 3);
  row->setSpacing(5);
  row->setSizeConstraint(QLayout::SetMinimumSize);
  row->addWidget(new ThemedIcon(std::move(iconName), 14,
                                [](const QWidget* w) { return paletteAt(w).textSecondary; }));
  m_label = new ThemedLabel({}, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelSmall.font(800), paletteAt(w).textPrimary};
  });
  row->addWidget(m_label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TinyInfoChip::setLabel(const QString& label) {
  m_label->setText(label);
}

QString TinyInfoChip::label() const {
  return m_label->text();
}

BranchDiagnosticTile::BranchDiagnosticTile(QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surface, 10), parent) {
  setObjectName(u"BranchDiagnosticTile"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(new ThemedIcon(icon::storefrontOutlined.toString(), 20, [this](const QWidget* w) {
    return stateColor(m_status, paletteAt(w));
  }));
  m_name = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.labelLarge.font(800), paletteAt(w).textPrimary};
      },
      1);
  top->addWidget(m_name, 1);
  m_dot = new StatusDot(HealthState::Healthy);
  top->addWidget(m_dot);
  column->addLayout(top);
  m_summary = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
      },
      2);
  column->addWidget(m_summary);
  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(6, 6, chips);
  for (QStringView name : {icon::inventory2Outlined, icon::priceCheckOutlined,
                           icon::receiptLongOutlined, icon::cloudDownloadOutlined}) {
    m_chips << new TinyInfoChip(name.toString());
    wrap->addWidget(m_chips.back());
  }
  column->addWidget(chips);
  for (int i = 0; i < 2; ++i) {
    m_issues << new ClampedText(
        [](const QWidget* w) {
          const Theme& theme = Theme::of(w);
          return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
        },
        1);
    column->addWidget(m_issues.back());
  }
  column->addStretch(1);
}

void BranchDiagnosticTile::setDiagnostic(const BranchDiagnostic& diagnostic, const QDateTime& now) {
  m_status = diagnostic.status;
  m_name->setText(diagnosticTitle(diagnostic));
  m_dot->setState(diagnostic.status);
  m_summary->setText(diagnostic.summary);
  const std::optional<QDateTime> dates[] = {diagnostic.lastSped0200At, diagnostic.lastPricingAt,
                                            diagnostic.lastFiscalEntryAt,
                                            diagnostic.lastReturnCheckAt};
  for (qsizetype i = 0; i < m_chips.size(); ++i)
    m_chips[i]->setLabel(diagnosticDateLabel(dates[i], now));
  for (qsizetype i = 0; i < m_issues.size(); ++i) {
    const bool shown = i < diagnostic.issues.size();
    m_issues[i]->setText(shown ? diagnostic.issues[i] : QString());
    m_issues[i]->setVisible(shown);
  }
  update();
  for (QWidget* child : findChildren<QWidget*>()) child->update();
}

QStringList BranchDiagnosticTile::chipLabels() const {
  QStringList labels;
  for (const TinyInfoChip* chip : m_chips) labels << chip->label();
  return labels;
}

QStringList BranchDiagnosticTile::issueLines() const {
  QStringList lines;
  for (const ClampedText* issue : m_issues)
    if (!issue->isHidden()) lines << issue->text();
  return lines;
}

BranchDiagnosticPanel::BranchDiagnosticPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"BranchDiagnosticPanel"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  m_title =
      new SectionTitle(icon::factCheckOutlined.toString(), u"Diagnostico por filial"_s, QString());
  column.addWidget(m_title);
  m_empty = new InlineEmptyState(
      icon::factCheckOutlined.toString(),
      u"Nenhum diagnostico carregado ainda. Atualize o monitor depois de validar o Trelmo."_s);
  column.addWidget(m_empty);
  m_gridHost = new QWidget;
  m_grid = new ColumnsGrid({{1100, 3}, {720, 2}}, 12, 12, m_gridHost);
  column.addWidget(m_gridHost);
}

void BranchDiagnosticPanel::render(const QList<BranchDiagnostic>& diagnostics,
                                   const QDateTime& now) {
  m_title->setSubtitle(diagnosticsSubtitle(diagnostics));
  renderPool(m_tiles, std::min<qsizetype>(diagnostics.size(), kMaxTiles),
             makeInto<BranchDiagnosticTile>(m_grid), [&](BranchDiagnosticTile& tile, qsizetype i) {
               tile.setDiagnostic(diagnostics[i], now);
             });
  m_empty->setVisible(diagnostics.isEmpty());
  m_gridHost->setVisible(!diagnostics.isEmpty());
}

QString BranchDiagnosticPanel::subtitle() const {
  const auto* label = m_title->findChild<QLabel*>(u"sectionTitleSubtitle"_s);
  return label ? label->text() : QString();
}

bool BranchDiagnosticPanel::showsEmptyState() const {
  return !m_empty->isHidden();
}

QList<BranchDiagnosticTile*> BranchDiagnosticPanel::tiles() const {
  return shownWidgets(m_tiles);
}
