#include "app/features/sped/view/sped_state_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/sped/view/sped_icons.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/progress_indicators.h"
#include "app/widgets/shared_visuals.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

SpedLoadingCard::SpedLoadingCard(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedLoadingCard"_s);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(new Spinner(22, 2, [](const QWidget* w) { return paletteAt(w).brand; }), 0,
                 Qt::AlignVCenter);
  auto* text = new ThemedLabel(u"Carregando dados reais do motor SPED..."_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  row->addWidget(text, 1);
  SurfaceCard::fill(this).addLayout(row);
  setAccessibleName(text->text());
}

SpedEmptyCard::SpedEmptyCard(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedEmptyCard"_s);
  SurfaceCard::fill(this).addWidget(new InlineEmptyState(
      icon::factCheckOutlined.toString(),
      u"O motor SPED nao retornou blocos para este modulo. Nenhum dado demonstrativo foi exibido."_s));
}

SpedErrorCard::SpedErrorCard(std::function<QCoro::Task<>()> retry, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"spedErrorCard"_s);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(new ThemedIcon(sped_icon::cloudOffOutlined.toString(), 28,
                                [](const QWidget* w) { return paletteAt(w).danger; }),
                 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(new ThemedLabel(u"Motor SPED indisponivel"_s, [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleSmall.font(900), paletteAt(w).textPrimary};
  }));
  m_message = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  m_message->setObjectName(u"spedErrorMessage"_s);
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(m_message);
  row->addLayout(texts, 1);
  m_retry = delmora::DButton::outlined(icon::refreshRounded, u"Tentar de novo"_s);
  m_retry->setObjectName(u"spedRetry"_s);
  m_retry->setAction(std::move(retry));
  row->addWidget(m_retry, 0, Qt::AlignTop);
  SurfaceCard::fill(this).addLayout(row);
}

void SpedErrorCard::setMessage(const QString& message) {
  m_message->setText(message);
  m_message->setAccessibleName(message);
}

QString SpedErrorCard::message() const {
  return m_message->text();
}
