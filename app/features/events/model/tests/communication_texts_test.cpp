/*
 * Checks the texts and tones derived from communication events: status labels, the detail box, the
 * per-system status map, the header lines and the timeline rows. Events are built at a fixed local
 * time moved back by some minutes, and compared with the fixed kNow, so the ages in the expected
 * texts do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include "app/features/events/model/communication_texts.h"
#include "tests/support/app/fixed_now.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

CommunicationEvent event(const char* system, const char* status, int minutesAgo = 0) {
  CommunicationEvent e;
  e.system = QString::fromUtf8(system);
  e.status = QString::fromUtf8(status);
  // Counted back from 14:07 local time, the instant the expected ages are measured from: 25 gives
  // 13:42 and reads "25 min atras".
  e.occurredAt =
      QDateTime(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime).addSecs(-60 * minutesAgo);
  return e;
}

}  // namespace

TEST(CommunicationStatus, EveryStatusHasItsLabelToneAndDetailBox) {
  using Kind = CommunicationDetailKind;
  struct Case {
    const char* status;
    QString label;
    Tone tone;
    Kind box;
  };
  // The mixed letter case shows that known statuses match whatever their case. An unknown one
  // keeps its own text as label, an empty one becomes "-", and both are muted and use the failure
  // box.
  const Case cases[] = {
      {"success", u"OK"_s, Tone::FixedGreen, Kind::Failure},
      {"SENT", u"Enviado"_s, Tone::FixedGreen, Kind::Failure},
      {"Attention", u"Atenção"_s, Tone::Warning, Kind::Attention},
      {"processing", u"Processando"_s, Tone::Brand, Kind::Processing},
      {"pending", u"Pendente"_s, Tone::Brand, Kind::Processing},
      {"FAILED", u"Falha"_s, Tone::Danger, Kind::Failure},
      {"Retrying", u"Retrying"_s, Tone::Muted, Kind::Failure},
      {"", u"-"_s, Tone::Muted, Kind::Failure},
  };
  for (const Case& c : cases) {
    const QString status = QString::fromUtf8(c.status);
    EXPECT_EQ(communicationStatusLabel(status), c.label) << c.status;
    EXPECT_EQ(communicationTone(status), c.tone) << c.status;
    EXPECT_EQ(communicationDetailKind(status), c.box) << c.status;
  }
  EXPECT_EQ(communicationDetailHeading(Kind::Attention), u"Detalhes da atenção"_s);
  EXPECT_EQ(communicationDetailHeading(Kind::Processing), u"Detalhes do processamento"_s);
  EXPECT_EQ(communicationDetailHeading(Kind::Failure), u"Detalhes da falha"_s);
  EXPECT_EQ(communicationDetailTone(Kind::Attention), Tone::Warning);
  EXPECT_EQ(communicationDetailTone(Kind::Processing), Tone::Info);
  EXPECT_EQ(communicationDetailTone(Kind::Failure), Tone::Danger);
}

TEST(CommunicationMap, EachPartyShowsItsLatestCommunicationOrNone) {
  // The first match in list order counts, not the newest time: "Trelmo DB" gives the failure at 25
  // minutes, ahead of the success at 40. The lower-case "trelmo db" is only 1 minute old but does
  // not match, since system names are compared with their case.
  const QList<CommunicationEvent> events{
      event("Brivex API", "sent", 3), event("Trelmo DB", "FAILED", 25),
      event("Trelmo DB", "success", 40), event("trelmo db", "success", 1)};
  EXPECT_EQ(lastSystemStatus(events, u"Trelmo DB"_s), u"FAILED"_s);
  EXPECT_EQ(lastSystemDetail(events, u"Trelmo DB"_s, kNow), u"25 min atras - Falha"_s);
  EXPECT_EQ(lastSystemDetail(events, u"Brivex API"_s, kNow), u"3 min atras - Enviado"_s);
  // No event at all gives no status, which differs from an event whose status is empty.
  EXPECT_EQ(lastSystemStatus(events, u"Pelmonte DB"_s), std::nullopt);
  EXPECT_EQ(lastSystemDetail(events, u"Pelmonte DB"_s, kNow), u"sem comunicacao"_s);
  // An event without a status still has one, the empty text.
  EXPECT_EQ(lastSystemStatus({event("Pelmonte DB", "")}, u"Pelmonte DB"_s), QString());
}

TEST(CommunicationMap, TheHeaderDescribesTheFirstEventAndItsDurationWhenKnown) {
  // 150 minutes is two and a half hours; the age drops the rest and reads "2 h".
  CommunicationEvent first = event("Brivex API", "sent", 150);
  first.title = u"Envio de produtos"_s;
  first.direction = u"Monitor -> Brivex"_s;
  EXPECT_EQ(latestCommunicationLine(first, kNow),
            u"Ultima comunicacao: Envio de produtos - 2 h atras"_s);
  EXPECT_EQ(communicationRouteLine(first), u"Monitor -> Brivex - Brivex API"_s);
  // A duration of 0 is a known one and is shown; only a missing duration leaves the part out.
  first.durationMs = 0;
  EXPECT_EQ(communicationRouteLine(first), u"Monitor -> Brivex - Brivex API - 0 ms"_s);
}

TEST(CommunicationTimeline, ARowShowsTheLocalTimeAndItsBranchWhenItHasOne) {
  // 17:07 UTC is expected as 14:07, so the test relies on a local zone three hours behind UTC.
  const Result<CommunicationEvent> utc = CommunicationEvent::fromJson(Json{
      {"occurredAt", "2025-03-05T17:07:00Z"}, {"direction", "Entrada"}, {"system", "Trelmo DB"}});
  ASSERT_TRUE(utc);
  EXPECT_EQ(communicationTimelineMeta(*utc), u"Entrada - Trelmo DB - 05/03/2025 14:07"_s);
  // ...while the map counts from the true instant.
  EXPECT_EQ(lastSystemDetail({*utc}, u"Trelmo DB"_s, kNow.addSecs(600)), u"10 min atras - -"_s);

  CommunicationEvent e;
  // The line falls back in steps: no branch gives no line, an id alone gives "Filial 7", and a
  // name replaces the id.
  EXPECT_EQ(communicationBranchLine(e), std::nullopt);
  e.branchId = u"7"_s;
  EXPECT_EQ(communicationBranchLine(e), u"Filial 7"_s);
  e.branchName = u"Filial Norte"_s;
  EXPECT_EQ(communicationBranchLine(e), u"Filial Norte"_s);
}
