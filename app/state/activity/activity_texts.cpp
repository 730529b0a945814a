/*
 * Turns reply fields, lock state and durations into the Portuguese sentences and clock texts shown
 * for the answer-fetching activity. The functions keep no state and take the current time as an
 * argument, so the same input gives the same text. formatProgress is the entry for a running
 * reply: it picks the detailed summary, a short received-items line or the reply's own message.
 * The summary in turn joins the current-product and per-module sentences, leaving out those that
 * come back empty.
 */
#include "app/state/activity/activity_texts.h"

#include <QStringList>
#include <algorithm>

#include "app/helpers/json_read.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

namespace activity_texts {
namespace {

QString trimmedText(const Json& object, std::string_view key) {
  // A member that gives no text reads as an empty string, so callers need a single isEmpty check
  // for absent and blank alike.
  return json_read::asText(json_read::member(object, key)).value_or(QString()).trimmed();
}

qint64 countField(const Json& object, std::string_view key) {
  return json_read::jsonInt(object, {key});
}

QString twoDigits(qint64 value) {
  // Pads but never cuts: 7 becomes "07" and 123 stays "123".
  return QString::number(value).rightJustified(2, u'0');
}

qint64 wholeSeconds(std::chrono::milliseconds duration) {
  // Part seconds are dropped and negative durations become 0, so 1999 ms gives 1 and -500 ms gives
  // 0.
  return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

}  // namespace

QString finishedTitle(const std::optional<QString>& status) {
  // Case and outer spaces are ignored, so " SUCCESS " matches. A missing or unknown status falls
  // through to the neutral title at the end.
  const QString word = status.value_or(QString()).trimmed().toLower();
  if (word == u"success"_s) return u"Respostas buscadas"_s;
  if (word == u"attention"_s) return u"Respostas processadas"_s;
  if (word == u"failed"_s) return u"Busca de respostas falhou"_s;
  return u"Busca de respostas concluida"_s;
}

QString formatProgress(const Json& reply) {
  const qint64 returnedItems = countField(reply, "returnedItems");
  // One positive product count is enough to choose the detailed summary; until then the
  // received-items count or the message is shown.
  const bool counted =
      countField(reply, "productsTotal") > 0 || countField(reply, "productsAnalyzed") > 0 ||
      countField(reply, "productsChanged") > 0 || countField(reply, "productsFailed") > 0;
  if (counted) return formatReturnApplicationSummary(reply, returnedItems);
  if (returnedItems > 0)
    return QString::number(returnedItems) + u" item(ns) recebidos. Tratando retornos no Trelmo."_s;
  return trimmedText(reply, "message");
}

QString formatReturnApplicationSummary(const Json& reply, qint64 returnedItems) {
  const qint64 total = countField(reply, "productsTotal");
  const qint64 analysed = countField(reply, "productsAnalyzed");
  const qint64 changed = countField(reply, "productsChanged");
  const qint64 failed = countField(reply, "productsFailed");
  const qint64 applied = countField(reply, "productsApplied");
  // Products applied without a change were already right: applied 10 and changed 7 gives 3, while
  // applied 2 and changed 5 gives 0 instead of -3. The upper bound is raised to 0 because
  // std::clamp requires it not to lie below the lower one.
  const qint64 alreadyCorrect =
      std::clamp<qint64>(applied - changed, 0, std::max<qint64>(applied, 0));

  QStringList parts;
  if (const QString current = formatCurrentProductProgress(reply, total); !current.isEmpty())
    parts << current;
  if (returnedItems > 0)
    parts << QString::number(returnedItems) + u" item(ns) recebidos da Brivex."_s;
  // With 10 of 25 analysed, 3 changed, 5 applied and 1 failed, this reads "10 de 25 produto(s)
  // analisado(s): 3 atualizado(s), 2 ja correto(s), 1 para revisao."
  if (total > 0 || analysed > 0) {
    QStringList details;
    if (changed > 0) details << QString::number(changed) + u" atualizado(s)"_s;
    if (alreadyCorrect > 0) details << QString::number(alreadyCorrect) + u" ja correto(s)"_s;
    if (failed > 0) details << QString::number(failed) + u" para revisao"_s;
    const QString detailText =
        details.isEmpty() ? u"nenhuma alteracao necessaria"_s : details.join(u", "_s);
    parts << QString::number(analysed) + u" de "_s + QString::number(total) +
                 u" produto(s) analisado(s): "_s + detailText + u'.';
  }
  if (const QString modules = formatReturnProgressModules(json_read::member(reply, "modules"));
      !modules.isEmpty())
    parts << modules;
  return parts.join(u' ');
}

QString formatCurrentProductProgress(const Json& reply, qint64 productsTotal) {
  const qint64 index = countField(reply, "currentProductIndex");
  const QString description = trimmedText(reply, "currentProductDescription");
  const QString code = trimmedText(reply, "currentProductCode");
  // The index counts from 1, so 0 or less means no current product; without a description there is
  // nothing to name either.
  if (index < 1 || description.isEmpty()) return {};
  QString text = u"Processando produto "_s + QString::number(index);
  // The total is left out when unknown: index 3 gives "produto 3 de 25" with a total of 25, and
  // just "produto 3" with 0.
  if (productsTotal > 0) text += u" de "_s + QString::number(productsTotal);
  text += u": "_s + shorten(description, 52);
  if (!code.isEmpty()) text += u" (cod. "_s + code + u')';
  return text + u'.';
}

QString formatReturnProgressModules(const Json& modules) {
  if (!modules.is_array()) return {};
  QStringList entries;
  for (const Json& module : modules) {
    if (!module.is_object()) continue;
    const QString label = trimmedText(module, "label");
    const qint64 total = countField(module, "productsTotal");
    // A module without a label or with no products is skipped. Two valid ones read "Modulos: A:
    // 4/10, B: 0/6."
    if (label.isEmpty() || total <= 0) continue;
    entries << label + u": "_s + QString::number(countField(module, "productsAnalyzed")) + u'/' +
                   QString::number(total);
  }
  if (entries.isEmpty()) return {};
  return u"Modulos: "_s + entries.join(u", "_s) + u'.';
}

QString formatLockActivity(const BrivexLockStatus& lock, const QDateTime& now) {
  QString owner = lock.ownerName.trimmed();
  if (owner.isEmpty()) owner = u"outra rotina"_s;
  if (!lock.lockedUntil)
    return u"Fila reservada por "_s + owner + u". Aguarde liberar automaticamente."_s;
  // Negative once the deadline has passed, which the next line reports as an expired reservation.
  const qint64 remainingMs = now.msecsTo(*lock.lockedUntil);
  if (remainingMs <= 0) return u"Reserva expirada; a proxima rotina ja pode assumir."_s;
  const qint64 minutes = remainingMs / 60000;
  // 125000 ms gives 2 minutes and 125 % 60 = 5 seconds, shown as "2min 5s". Minutes are not folded
  // into hours, so two hours read "120min 0s".
  const qint64 seconds = (remainingMs / 1000) % 60;
  QString time = QString::number(seconds) + u's';
  if (minutes > 0) time = QString::number(minutes) + u"min "_s + time;
  return u"Fila reservada por "_s + owner + u". Libera automaticamente em "_s + time + u'.';
}

QString formatCountdown(std::chrono::milliseconds remaining) {
  const qint64 s = wholeSeconds(remaining);
  const qint64 hours = s / 3600;
  const QString minutesAndSeconds = twoDigits((s % 3600) / 60) + u':' + twoDigits(s % 60);
  // Hours appear only when there are some: 65 s gives "01:05" and 3725 s gives "01:02:05". A
  // countdown already past stays at "00:00".
  return hours == 0 ? minutesAndSeconds : twoDigits(hours) + u':' + minutesAndSeconds;
}

QString formatActivityElapsed(std::chrono::milliseconds elapsed) {
  const qint64 s = wholeSeconds(elapsed);
  const qint64 hours = s / 3600;
  const qint64 minutes = (s % 3600) / 60;
  // The detail drops as time grows: 42 s gives "ha 42s", 65 s gives "ha 1min 05s", and 3725 s
  // gives "ha 1h 02min" without seconds.
  if (hours > 0) return u"ha "_s + QString::number(hours) + u"h "_s + twoDigits(minutes) + u"min"_s;
  if (minutes == 0) return u"ha "_s + QString::number(s % 60) + u's';
  return u"ha "_s + QString::number(minutes) + u"min "_s + twoDigits(s % 60) + u's';
}

}  // namespace activity_texts
