/*
 * Shows how the monitor and the three systems it talks to last fared: a line on the latest
 * communication, its route, and a map of four nodes joined by arrows. The widgets are built once
 * in the constructor, and render() then switches between the empty note and the map and passes
 * each node its detail and status. Nodes read their colours back from that status when they paint,
 * so a status change needs no more than a repaint. The map's layout turns from row to column by
 * width, and the arrows follow it.
 */
#include "app/features/events/view/communication_overview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/features/events/model/communication_texts.h"
#include "app/features/events/view/communication_look.h"
#include "app/features/events/view/event_list_card.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

constexpr int kRowFromWidth = 760;

// The arrow between two parties: east while they stand in a row, south in a column.
class LinkArrow final : public QWidget {
 public:
  // Its own width in a row; a column's whole width, the arrow in its middle.
  explicit LinkArrow(const SwitchLayout* layout) : m_layout(layout) {
    // The height stays at the hint's 22 while the width may grow, which lets the arrow sit in the
    // middle of a full-width column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {22, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The direction is read from the layout at paint time, so the arrow keeps no copy that could
    // fall out of step after a resize.
    delmora::Icons::paint(painter, m_layout->isRow() ? icon::eastOutlined : icon::southOutlined,
                          QRectF(rect()), 20, paletteAt(this).textMuted);
  }

 private:
  // Borrowed from the map widget that also holds the arrows; it has to be there whenever an arrow
  // paints.
  const SwitchLayout* m_layout;
};

}  // namespace

CommunicationNode::CommunicationNode(QStringView iconName, const QString& label, QWidget* parent)
    : TintedBox(
          [this](const QWidget* w) {
            // Without a status the box takes the neutral input colours. With one, fill and border
            // share a single colour at 8 and 35 percent, so the text on top stays readable.
            if (!m_status) {
              const AppDelmoraColors p = paletteAt(w);
              return BoxLook{p.inputFill, p.border, 12};
            }
            const QColor colour = communicationNodeColor(w, *m_status);
            return BoxLook{withOpacity(colour, 0.08), withOpacity(colour, 0.35), 12};
          },
          parent) {
  setMinimumHeight(88);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  // The icon asks the node for its colour instead of holding one, so it always matches the status
  // last rendered.
  row->addWidget(new TintedCircleIcon(iconName, [this](const QWidget*) { return color(); }), 0,
                 Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addStretch(1);
  column->addWidget(new ThemedLabel(label, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(700), paletteAt(w).textPrimary};
  }));
  m_detail = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
      },
      2);
  m_detail->setObjectName(u"communicationNodeDetail"_s);
  column->addWidget(m_detail);
  column->addStretch(1);
  row->addLayout(column, 1);
}

// The detail is set on every call, since it can change while the status stays the same; the
// repaint below is for a changed status alone.
void CommunicationNode::render(const QString& detail, std::optional<QString> status) {
  m_detail->setText(detail);
  if (status == m_status) return;
  m_status = std::move(status);
  update();
  // The round icon paints with the node's colour and has no signal telling it that this changed,
  // so the children are repainted along with the box.
  for (QWidget* child : findChildren<QWidget*>()) child->update();
}

QColor CommunicationNode::color() const {
  return m_status ? communicationNodeColor(this, *m_status) : paletteAt(this).textMuted;
}

QString CommunicationNode::detail() const {
  return m_detail->text();
}

CommunicationOverview::CommunicationOverview(QWidget* parent) : TintedBox(eventsCardLook, parent) {
  setObjectName(u"communicationOverview"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 16, 18, 18);
  column->setSpacing(12);

  auto* title = new QHBoxLayout;
  title->setSpacing(10);
  title->addWidget(new ThemedIcon(icon::hubOutlined.toString(), 22,
                                  [](const QWidget* w) { return toneColor(Tone::Brand, w); }));
  title->addWidget(new ThemedLabel(u"Mapa de comunicacao"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleMedium.font(700), paletteAt(w).textPrimary};
  }));
  title->addStretch(1);
  m_spinner = new InlineLoadingState(u"Atualizando"_s, InlineLoadingLook::spinner(18));
  title->addWidget(m_spinner);
  column->addLayout(title);

  m_empty = new InlineEmptyState(
      icon::accountTreeOutlined.toString(),
      u"Nenhuma comunicacao registrada ainda. Use atualizar, carregue produtos ou envie produtos para preencher esta visao."_s);
  column->addWidget(m_empty);

  // Groups the two lines and the map under one parent, so that a single visibility switch swaps
  // them all for the empty note.
  m_latest = new QWidget;
  auto* latest = new QVBoxLayout(m_latest);
  latest->setContentsMargins(0, 0, 0, 0);
  latest->setSpacing(2);
  m_latestLine = new ThemedLabel({}, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(700), paletteAt(w).textPrimary};
  });
  m_latestLine->setObjectName(u"latestCommunication"_s);
  // The line is built from event data, so it is shown as plain text and anything in it that looks
  // like markup appears as written.
  m_latestLine->setTextFormat(Qt::PlainText);
  m_latestLine->setWordWrap(true);
  m_routeLine = new ThemedLabel({}, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
  });
  m_routeLine->setObjectName(u"latestCommunicationRoute"_s);
  m_routeLine->setTextFormat(Qt::PlainText);
  m_routeLine->setWordWrap(true);
  latest->addWidget(m_latestLine);
  latest->addWidget(m_routeLine);
  latest->addSpacing(8);
  m_map = new QWidget;
  m_mapLayout = new SwitchLayout(kRowFromWidth, 8, m_map);
  m_mapLayout->setContentsMargins(0, 0, 0, 0);
  // The order here fixes the node indexes render() relies on: 0 is the monitor, 1 to 3 are the
  // systems.
  const std::pair<QStringView, QString> parties[] = {
      {icon::desktopWindowsOutlined, u"Monitor"_s},
      {icon::storageOutlined, u"Trelmo"_s},
      {icon::datasetOutlined, u"Historico"_s},
      {icon::cloudSyncOutlined, u"Brivex"_s},
  };
  for (const auto& [iconName, label] : parties) {
    // An arrow goes in before each node but the first, so four nodes get three arrows. With
    // stretch 0 against the nodes' 1, the arrows keep their size and the nodes share the rest.
    if (!m_nodes.isEmpty()) m_mapLayout->addWidget(new LinkArrow(m_mapLayout), 0);
    auto* node = new CommunicationNode(iconName, label);
    m_nodes.append(node);
    m_mapLayout->addWidget(node, 1);
  }
  latest->addWidget(m_map);
  column->addWidget(m_latest);
}

void CommunicationOverview::render(const QList<CommunicationEvent>& events, bool loading,
                                   const QDateTime& now) {
  m_spinner->setVisible(loading);
  m_empty->setVisible(events.isEmpty());
  m_latest->setVisible(!events.isEmpty());
  // With no events there is no first one to read, so the hidden lines and nodes simply keep their
  // former contents until events arrive.
  if (events.isEmpty()) return;
  // The first event is taken as the latest, so the list has to come newest first.
  m_latestLine->setText(latestCommunicationLine(events.first(), now));
  m_routeLine->setText(communicationRouteLine(events.first()));
  // The monitor's own node is not derived from events: it shows a fixed text and success whenever
  // the map is visible.
  m_nodes[0]->render(u"Tela e servico local"_s, u"success"_s);
  // Must stay in the order of the nodes after the monitor: systems[0], "Trelmo DB", fills
  // m_nodes[1], and "Brivex API" fills m_nodes[3]. A system added here needs a node and a higher
  // loop bound too.
  const QString systems[] = {u"Trelmo DB"_s, u"Pelmonte DB"_s, u"Brivex API"_s};
  for (int i = 0; i < 3; ++i)
    m_nodes[i + 1]->render(lastSystemDetail(events, systems[i], now),
                           lastSystemStatus(events, systems[i]));
}

bool CommunicationOverview::showsSpinner() const {
  // Asks about visibility relative to this card, so the answer holds even while the card or its
  // window is not on screen.
  return m_spinner->isVisibleTo(this);
}

bool CommunicationOverview::showsEmptyState() const {
  return m_empty->isVisibleTo(this);
}

bool CommunicationOverview::isRow() const {
  return m_mapLayout->isRow();
}

QString CommunicationOverview::latestLine() const {
  return m_latestLine->text();
}

QString CommunicationOverview::routeLine() const {
  return m_routeLine->text();
}
