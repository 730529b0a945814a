/*
 * Builds three cards that stand in for the screen's data, each an inline state widget placed on a
 * card surface. The loading and empty cards hold fixed text, while the error card takes a retry
 * task at construction and its message later through setMessage.
 */
#include "app/features/sped/view/sped_state_cards.h"

#include <QVBoxLayout>

#include "app/widgets/inline_states.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

SpedLoadingCard::SpedLoadingCard(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedLoadingCard"_s);
  auto* wait = new InlineLoadingState(u"Carregando dados reais do motor SPED..."_s,
                                      InlineLoadingLook::prominent());
  SurfaceCard::fill(this).addWidget(wait);
  // Taken from the inner line, so a screen reader gets the same words as the eye.
  setAccessibleName(wait->message());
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
  m_state = new InlineErrorState(icon::cloudOffOutlined.toString(), u"Motor SPED indisponivel"_s,
                                 std::move(retry));
  SurfaceCard::fill(this).addWidget(m_state);
}

void SpedErrorCard::setMessage(const QString& message) {
  m_state->setMessage(message);
}

QString SpedErrorCard::message() const {
  return m_state->message();
}

delmora::DButton& SpedErrorCard::retryButton() const {
  // The button belongs to m_state, so the reference is good only as long as the card lives.
  return *m_state->retryButton();
}
