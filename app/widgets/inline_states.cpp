#include "app/widgets/inline_states.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/widgets/progress_indicators.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {
constexpr int kStateIconSize = 20;
}

InlineStateBox::InlineStateBox(QString icon, QString message, BoxLookOf box, ColorOf iconColor,
                               ColorOf textColor, QWidget* parent)
    : TintedBox(std::move(box), parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(10);
  row->addWidget(new ThemedIcon(std::move(icon), kStateIconSize, std::move(iconColor)), 0,
                 Qt::AlignTop);
  m_message = new ThemedLabel(std::move(message), [textColor](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), textColor(w)};
  });
  m_message->setObjectName(u"inlineStateMessage"_s);
  // Messages come from services and files: shown as typed.
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);
  row->addWidget(m_message, 1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void InlineStateBox::setMessage(const QString& message) {
  m_message->setText(message);
}

QString InlineStateBox::message() const {
  return m_message->text();
}

InlineEmptyState::InlineEmptyState(QString icon, QString message, QWidget* parent)
    : InlineStateBox(
          std::move(icon), std::move(message),
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{p.inputFill, p.border, 8};
          },
          [](const QWidget* w) { return paletteAt(w).textMuted; },
          [](const QWidget* w) { return paletteAt(w).textSecondary; }, parent) {}

InlineInfoState::InlineInfoState(QString icon, QString message, QWidget* parent)
    : InlineStateBox(
          std::move(icon), std::move(message),
          [](const QWidget* w) {
            const QColor brand = paletteAt(w).brand;
            return BoxLook{withOpacity(brand, 0.10), withOpacity(brand, 0.35), 8};
          },
          [](const QWidget* w) { return paletteAt(w).brand; },
          [](const QWidget* w) {
            const Theme& theme = Theme::of(w);
            return theme.text.bodySmall.colorOr(theme.colors.onSurface);
          },
          parent) {}

InlineLoadingState::InlineLoadingState(QString message, InlineStateScale scale, QWidget* parent)
    : QWidget(parent) {
  const bool prominent = scale == InlineStateScale::Prominent;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, prominent ? 0 : 6, 0, prominent ? 0 : 6);
  row->setSpacing(prominent ? 12 : 10);
  row->addWidget(prominent ? new Spinner(22, 2, [](const QWidget* w) { return paletteAt(w).brand; })
                           : new SmallSpinner,
                 0, Qt::AlignVCenter);
  m_message = new ThemedLabel(std::move(message), [prominent](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{(prominent ? theme.text.bodyMedium : theme.text.bodySmall).font(),
                    paletteAt(w).textSecondary};
  });
  m_message->setObjectName(u"inlineLoadingMessage"_s);
  row->addWidget(m_message, 1);
  setAccessibleName(m_message->text());
}

QString InlineLoadingState::message() const {
  return m_message->text();
}

InlineErrorState::InlineErrorState(QString icon, QString title,
                                   std::function<QCoro::Task<>()> retry, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(
      new ThemedIcon(std::move(icon), 28, [](const QWidget* w) { return paletteAt(w).danger; }), 0,
      Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(new ThemedLabel(std::move(title), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(900), paletteAt(w).textPrimary};
  }));
  m_message = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  m_message->setObjectName(u"inlineErrorMessage"_s);
  // Failures come from services, shown as typed: selectable, to be passed on.
  m_message->setWordWrap(true);
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(m_message);
  row->addLayout(texts, 1);
  m_retry = delmora::DButton::outlined(delmora::icon::refreshRounded, u"Tentar de novo"_s);
  m_retry->setObjectName(u"inlineErrorRetry"_s);
  m_retry->setAccessibleName(u"Tentar de novo"_s);
  m_retry->setAction(std::move(retry));
  row->addWidget(m_retry, 0, Qt::AlignTop);
}

void InlineErrorState::setMessage(const QString& message) {
  m_message->setText(message);
  m_message->setAccessibleName(message);
}

QString InlineErrorState::message() const {
  return m_message->text();
}
