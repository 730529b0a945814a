#include "app/widgets/inline_states.h"

#include <QHBoxLayout>

#include "app/widgets/progress_indicators.h"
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

InlineLoadingState::InlineLoadingState(QString message, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 6, 0, 6);
  row->setSpacing(10);
  row->addWidget(new SmallSpinner, 0, Qt::AlignVCenter);
  m_message = new ThemedLabel(std::move(message), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  m_message->setObjectName(u"inlineLoadingMessage"_s);
  row->addWidget(m_message, 1);
  setAccessibleName(m_message->text());
}

QString InlineLoadingState::message() const {
  return m_message->text();
}
