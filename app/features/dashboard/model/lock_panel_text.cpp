/*
 * Words the lock's state for its panel: a title, then the backend's message and the detail built
 * here, in that order of preference.
 */
#include "app/features/dashboard/model/lock_panel_text.h"

#include <QStringList>

#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

LockPanelText lockPanelText(const BrivexLockStatus& lock, const QDateTime& now) {
  LockPanelText text;
  text.active = lock.isActive;
  QString detail;
  if (lock.isActive) {
    text.title = u"Rotina Brivex em execucao"_s;
    QStringList parts;
    // A name of spaces alone counts as absent, so no bare "Maquina: " appears.
    if (const QString owner = lock.ownerName.trimmed(); !owner.isEmpty())
      parts << u"Maquina: "_s + owner;
    if (lock.lockedUntil) parts << u"Reservado ate "_s + formatDateTimeShort(*lock.lockedUntil);
    if (lock.heartbeatAt) parts << u"Ultimo sinal "_s + relativeTime(*lock.heartbeatAt, now);
    detail = parts.join(u" - "_s);
  } else {
    text.title = u"Comunicacao Brivex livre"_s;
    detail = u"Livre para novas rotinas Brivex."_s;
  }
  const QString message = lock.message.trimmed();
  text.line = message.isEmpty() ? detail : message;
  // An active lock with nothing known has an empty detail and so no third line.
  if (!message.isEmpty() && !detail.isEmpty()) text.thirdLine = detail;
  return text;
}
