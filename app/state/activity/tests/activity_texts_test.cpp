/*
 * Pins the exact Portuguese texts of the activity and the lenient reading of lock replies. Most
 * cases are tables of input and expected text, and fixed times are passed in, so no result depends
 * on when the tests run. The replies deliberately mix numbers, numeric strings, blanks and missing
 * members, because the formatters must yield a sensible text or an empty one for each of them.
 */
#include "app/state/activity/activity_texts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
namespace at = activity_texts;

TEST(ActivityTexts, FinishedTitleByStatus) {
  // The padded and upper-case words show that status is trimmed and compared without regard to
  // case. An unlisted word such as "idle" shares the neutral title with a missing status.
  const std::pair<std::optional<QString>, QString> cases[] = {
      {u" Success "_s, u"Respostas buscadas"_s},
      {u"attention"_s, u"Respostas processadas"_s},
      {u"FAILED"_s, u"Busca de respostas falhou"_s},
      {u"idle"_s, u"Busca de respostas concluida"_s},
      {std::nullopt, u"Busca de respostas concluida"_s},
  };
  for (const auto& [status, title] : cases) EXPECT_EQ(at::finishedTitle(status), title);
}

TEST(ActivityTexts, ProgressAndSummaries) {
  // In the first case 3 applied minus 1 changed leaves 2 already correct, and the zero failures
  // are left out. The text "10" is read as 10, and 10.9 analysed shows as 10. Received items get
  // their own sentence about treating returns only when no product total is given; with a total
  // they lead the product counters. In the last case just ICMS is listed, because the other
  // entries have an empty label, a zero total or are no object.
  const std::pair<Json, QString> cases[] = {
      {{{"productsTotal", 10},
        {"productsAnalyzed", 4},
        {"productsChanged", 1},
        {"productsApplied", 3},
        {"productsFailed", 0},
        {"returnedItems", 0}},
       u"4 de 10 produto(s) analisado(s): 1 atualizado(s), 2 ja correto(s)."_s},
      {{{"productsTotal", 10}},
       u"0 de 10 produto(s) analisado(s): nenhuma alteracao necessaria."_s},
      {{{"productsTotal", "10"}, {"productsAnalyzed", 10.9}, {"productsFailed", 2}},
       u"10 de 10 produto(s) analisado(s): 2 para revisao."_s},
      // Applied below changed never counts negative "already correct" products.
      {{{"productsTotal", 5},
        {"productsAnalyzed", 5},
        {"productsChanged", 3},
        {"productsApplied", 1}},
       u"5 de 5 produto(s) analisado(s): 3 atualizado(s)."_s},
      {{{"returnedItems", 7}}, u"7 item(ns) recebidos. Tratando retornos no Trelmo."_s},
      {{{"returnedItems", 7}, {"productsTotal", 2}, {"productsAnalyzed", 1}},
       u"7 item(ns) recebidos da Brivex. 1 de 2 produto(s) analisado(s): nenhuma alteracao "
       "necessaria."_s},
      {{{"message", "  Lendo fila  "}}, u"Lendo fila"_s},
      {Json::object(), QString()},
      {{{"currentProductIndex", 3},
        {"productsTotal", 10},
        {"productsAnalyzed", 2},
        {"currentProductDescription", "  Arroz tipo 1  "},
        {"currentProductCode", "789"},
        {"modules", Json::parse(R"([{"label":"ICMS","productsTotal":10,"productsAnalyzed":4},
                                     {"label":"","productsTotal":5},
                                     {"label":"PIS","productsTotal":0}, 3])")}},
       u"Processando produto 3 de 10: Arroz tipo 1 (cod. 789). 2 de 10 produto(s) "
       "analisado(s): nenhuma alteracao necessaria. Modulos: ICMS: 4/10."_s},
  };
  // Printing the reply tells which table row failed, as the expected text alone would not show its
  // input.
  for (const auto& [reply, text] : cases)
    EXPECT_EQ(at::formatProgress(reply), text) << reply.dump();
}

TEST(ActivityTexts, CurrentProductAndModules) {
  const QString sixty = QString(60, u'x');
  // A description of 60 characters is cut to 52 plus three dots, and the fourth dot ends the
  // sentence. A total of 0 drops the "de N" part.
  EXPECT_EQ(
      at::formatCurrentProductProgress(
          Json{{"currentProductIndex", 1}, {"currentProductDescription", sixty.toStdString()}}, 0),
      u"Processando produto 1: "_s + QString(52, u'x') + u"...."_s);
  // An index of 0 means no current product, even with a description present; the next case shows
  // that an index without a description gives nothing either.
  EXPECT_EQ(at::formatCurrentProductProgress(
                Json{{"currentProductIndex", 0}, {"currentProductDescription", "Arroz"}}, 4),
            QString());
  EXPECT_EQ(at::formatCurrentProductProgress(Json{{"currentProductIndex", 2}}, 4), QString());
  EXPECT_EQ(at::formatReturnProgressModules(Json::object()), QString());
  // When every module is dropped, the "Modulos:" prefix goes too, so no bare heading is left
  // behind.
  EXPECT_EQ(at::formatReturnProgressModules(Json::parse(R"([{"label":"PIS","productsTotal":0}])")),
            QString());
  EXPECT_EQ(at::formatReturnProgressModules(Json::parse(
                R"([{"label":"ICMS","productsTotal":10,"productsAnalyzed":4},
                    {"label":" COFINS ","productsTotal":"3","productsAnalyzed":3}])")),
            u"Modulos: ICMS: 4/10, COFINS: 3/3."_s);
}

TEST(ActivityTexts, LockActivityCountsDownToTheRelease) {
  const QDateTime now(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime);
  BrivexLockStatus lock;
  lock.isActive = true;
  EXPECT_EQ(at::formatLockActivity(lock, now),
            u"Fila reservada por outra rotina. Aguarde liberar automaticamente."_s);
  // 125500 ms is 2 minutes and 5.5 seconds; the half second is cut, not rounded up, and the
  // seconds are not padded.
  lock.lockedUntil = now.addMSecs(125500);
  EXPECT_EQ(at::formatLockActivity(lock, now),
            u"Fila reservada por outra rotina. Libera automaticamente em 2min 5s."_s);
  lock.ownerName = u"  Envio 0200 "_s;
  lock.lockedUntil = now.addSecs(40);
  EXPECT_EQ(at::formatLockActivity(lock, now),
            u"Fila reservada por Envio 0200. Libera automaticamente em 40s."_s);
  // A release time in the past wins over isActive, which is still true here, and the owner is no
  // longer named.
  lock.lockedUntil = now.addSecs(-1);
  EXPECT_EQ(at::formatLockActivity(lock, now),
            u"Reserva expirada; a proxima rotina ja pode assumir."_s);
}

TEST(ActivityTexts, CountdownAndElapsed) {
  // Negative time is held at zero, part seconds are cut (1999 ms shows 1 second), and hours run
  // past 99 instead of wrapping: 360000 s is 100 hours.
  const std::pair<std::chrono::milliseconds, QString> countdown[] = {
      {-5s, u"00:00"_s},      {59s, u"00:59"_s},         {3599s, u"59:59"_s},
      {3600s, u"01:00:00"_s}, {360000s, u"100:00:00"_s}, {1999ms, u"00:01"_s},
  };
  for (const auto& [remaining, text] : countdown) EXPECT_EQ(at::formatCountdown(remaining), text);
  // From one hour on the seconds disappear: 3660 s is 1 hour and 1 minute. Below that they are
  // padded to two digits once minutes are shown.
  const std::pair<std::chrono::milliseconds, QString> elapsed[] = {
      {0s, u"ha 0s"_s},
      {59s, u"ha 59s"_s},
      {61s, u"ha 1min 01s"_s},
      {3660s, u"ha 1h 01min"_s},
  };
  for (const auto& [duration, text] : elapsed) EXPECT_EQ(at::formatActivityElapsed(duration), text);
}

TEST(BrivexLockStatus, ReadsEveryFieldLeniently) {
  // A number is accepted as the owner's name and a numeric string as the process id, while a word
  // that is no date leaves acquiredAt empty.
  const auto lock = BrivexLockStatus::fromJson(Json::parse(
      R"({"isActive": true, "ownerName": 12, "ownerProcessId": "4021",
          "lockedUntil": "2025-03-05T17:10:00Z", "acquiredAt": "ontem", "message": null})"));
  EXPECT_TRUE(lock.isActive);
  EXPECT_EQ(lock.ownerName, u"12"_s);
  EXPECT_EQ(lock.ownerProcessId, 4021);
  // An assertion that stops the test is needed here, because the next lines dereference the
  // optional.
  ASSERT_TRUE(lock.lockedUntil);
  EXPECT_EQ(lock.lockedUntil->timeSpec(), Qt::LocalTime);
  // Compared in UTC so the result is the same in whatever time zone the machine runs.
  EXPECT_EQ(lock.lockedUntil->toUTC().time(), QTime(17, 10));
  EXPECT_FALSE(lock.acquiredAt);
  EXPECT_FALSE(lock.heartbeatAt);
  EXPECT_EQ(lock.message, QString());
  // The active flag is the strict exception: the text "true" does not count as a lock being held.
  EXPECT_FALSE(BrivexLockStatus::fromJson(Json{{"isActive", "true"}}).isActive);
}
