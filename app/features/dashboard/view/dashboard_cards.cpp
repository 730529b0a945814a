/*
 * Builds the dashboard's key figure cards and its two fixed empty panels. A key figure card
 * creates its dot and labels once, and each render only overwrites their contents, so the layout
 * around it stays in place. The panels take all their texts at construction and have nothing to
 * update; two factory functions supply the wording and an object name that tells them apart.
 */
#include "app/features/dashboard/view/dashboard_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/widgets/inline_states.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

// The icon is fixed here and render never changes it, so a card must keep receiving the same kind
// of figure. Until the first render the labels are empty and the dot is Healthy.
KpiCard::KpiCard(QString iconName, QWidget* parent) : QWidget(parent) {
  setObjectName(u"KpiCard"_s);
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.setSpacing(4);
  auto* top = new QHBoxLayout;
  top->addWidget(new ThemedIcon(std::move(iconName), 24,
                                [](const QWidget* w) { return Theme::of(w).colors.primary; }));
  // The stretch takes the free width and pushes the dot to the end of the row opposite the icon.
  top->addStretch(1);
  m_dot = new StatusDot(HealthState::Healthy);
  top->addWidget(m_dot);
  column.addLayout(top);
  m_value = new ThemedLabel({}, [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.headlineSmall.font(800), paletteAt(w).textPrimary};
  });
  m_value->setObjectName(u"kpiValue"_s);
  m_label = new ThemedLabel({}, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelLarge.font(800), paletteAt(w).textPrimary};
  });
  m_label->setObjectName(u"kpiLabel"_s);
  m_detail = new ThemedLabel({}, [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
  });
  m_detail->setObjectName(u"kpiDetail"_s);
  for (ThemedLabel* label : {m_value, m_label, m_detail}) {
    label->setWordWrap(true);
    column.addWidget(label);
  }
}

// Keeps a copy of the figure, so figure() returns what was last rendered.
void KpiCard::render(const KeyFigure& figure) {
  m_figure = figure;
  m_dot->setState(figure.state);
  m_value->setText(figure.value);
  m_label->setText(figure.label);
  m_detail->setText(figure.detail);
}

EmptyStatePanel::EmptyStatePanel(QString titleIcon, QString title, QString subtitle,
                                 QString emptyIcon, QString emptyText, QWidget* parent)
    : QWidget(parent) {
  QVBoxLayout& column = SurfaceCard::fill(this);
  column.addWidget(new SectionTitle(std::move(titleIcon), std::move(title), std::move(subtitle)));
  column.addWidget(new InlineEmptyState(std::move(emptyIcon), std::move(emptyText)));
  // Takes up spare height, so the title and empty state stay at the top when the panel is
  // stretched taller than its contents.
  column.addStretch(1);
}

// The panel has no parent yet: it belongs to the caller until it is put in a layout or given a
// parent, as DashboardView does.
EmptyStatePanel* makeQueuePanel() {
  auto* panel = new EmptyStatePanel(
      icon::routeOutlined.toString(), u"Fluxo da integracao"_s,
      u"O caminho dos dados entre o supermercado, o Trelmo e a Brivex."_s,
      icon::routeOutlined.toString(),
      u"Nenhum fluxo carregado ainda. Os dados aparecem depois que o monitor ler as informacoes."_s);
  panel->setObjectName(u"QueuePanel"_s);
  return panel;
}

EmptyStatePanel* makeRecentEventsPanel() {
  auto* panel = new EmptyStatePanel(
      icon::notificationsActiveOutlined.toString(), u"Agora na integracao"_s,
      u"Eventos que explicam o que esta acontecendo."_s, icon::notificationsNoneOutlined.toString(),
      u"Nenhum evento recebido ainda. A linha do tempo sera preenchida quando o monitor comecar a trabalhar."_s);
  panel->setObjectName(u"RecentEventsPanel"_s);
  return panel;
}
