#include "app/features/products/view/return_topic_status.h"

#include <array>

#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {

struct StatusLook {
  QStringView status;
  QStringView label;
  QRgb light, dark;
};

constexpr std::array<StatusLook, 5> kStatuses{{
    {u"corrected", u"Corrigido", 0x087A3B, 0x3DDC84},
    {u"checked", u"Conferido", 0x087A3B, 0x3DDC84},
    {u"received", u"Sem divergencia", 0x087A3B, 0x3DDC84},
    {u"attention", u"Atenção", 0xB45309, 0xFBBF24},
    {u"no_return", u"Sem retorno", 0x92400E, 0xF59E0B},
}};
constexpr StatusLook kUnknown{{}, u"Indefinido", 0x475569, 0xCBD5E1};

const StatusLook& lookOf(const QString& status) {
  for (const StatusLook& look : kStatuses)
    if (look.status == status) return look;
  return kUnknown;
}

}  // namespace

QString returnTopicStatusLabel(const QString& status) {
  return lookOf(status).label.toString();
}

// Not a Tone: each status has a colour of its own for the light and for the dark theme, where a
// tone is a palette role or one colour for both.
QColor returnTopicColor(const QWidget* context, const QString& status) {
  const StatusLook& look = lookOf(status);
  const bool dark = delmora::Theme::of(context).brightness == delmora::Brightness::Dark;
  return QColor::fromRgb(dark ? look.dark : look.light);
}
