/*
 * Checks the functions that turn consolidations, heartbeats and blocks into the panel's figures
 * and lines, with values built in memory and no service or application behind them. Each test is a
 * table whose rows all go through the same checks, and `what` names the row that failed.
 */
#include <gtest/gtest.h>

#include "app/features/sped/model/sped_workspace_texts.h"

// The consolidation panel's figures, the heartbeat tile's lines and the index tile's count line.

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// The severity decides how a critique counts: "error" is blocking and "aviso" is a warning.
// Without a record count the field stays unset, which is different from a count of 0.
SpedBlock block(int blocking, int warnings, std::optional<qint64> recordCount = std::nullopt) {
  SpedBlock b;
  for (int i = 0; i < blocking; ++i) b.critiques.append({u"e"_s, u"error"_s, {}, {}});
  for (int i = 0; i < warnings; ++i) b.critiques.append({u"w"_s, u"aviso"_s, {}, {}});
  b.recordCount = recordCount;
  return b;
}

// The four numbers are taken as given and need not agree, so a table row can hold 2 valid blocks
// out of 0.
SpedConsolidation consolidation(qint64 total, qint64 valid, qint64 withCritiques,
                                qint64 critiques) {
  SpedConsolidation c;
  c.totalBlocks = total;
  c.validBlocks = valid;
  c.critiqueBlocks = withCritiques;
  c.totalCritiques = critiques;
  return c;
}

}  // namespace

TEST(SpedWorkspaceTexts, PanelFiguresWithAndWithoutAConsolidation) {
  struct Case {
    const char* what;
    std::optional<SpedConsolidation> consolidation;
    QList<SpedBlock> blocks;
    qint64 total, valid, withCritiques, critiques;
    double progress;
    QString percent;
  };
  // A consolidation wins over the blocks, so the first row keeps its own figures although its
  // block has an error. Without one the blocks are counted: of the four, only block(2, 1) has
  // errors, which gives 3 valid, 1 with critiques and 2 critiques; warnings do not count, and 3 /
  // 4 is 75%. A total of 0 gives progress 0 and "-" instead of a division by zero. 1 / 8 is 12.5%
  // and shows as 13%.
  const Case cases[] = {
      {"a consolidation of no blocks",
       consolidation(0, 2, 1, 5),
       {block(1, 0)},
       0,
       2,
       1,
       5,
       0,
       u"-"_s},
      {"counted over four blocks, one blocking twice",
       std::nullopt,
       {block(0, 0), block(2, 1), block(0, 3), block(0, 0)},
       4,
       3,
       1,
       2,
       0.75,
       u"75%"_s},
      {"more valid than total: not limited",
       consolidation(4, 6, 0, 0),
       {},
       4,
       6,
       0,
       0,
       1.5,
       u"150%"_s},
      {"a half rounds away from zero", consolidation(8, 1, 7, 7), {}, 8, 1, 7, 7, 0.125, u"13%"_s},
      {"no consolidation, no blocks", std::nullopt, {}, 0, 0, 0, 0, 0, u"-"_s},
  };
  for (const Case& c : cases) {
    const SpedPanelFigures figures = SpedPanelFigures::of(c.consolidation, c.blocks);
    EXPECT_EQ(figures.total, c.total) << c.what;
    EXPECT_EQ(figures.valid, c.valid) << c.what;
    EXPECT_EQ(figures.withCritiques, c.withCritiques) << c.what;
    EXPECT_EQ(figures.critiques, c.critiques) << c.what;
    EXPECT_DOUBLE_EQ(figures.progress(), c.progress) << c.what;
    EXPECT_EQ(figures.percentText(), c.percent) << c.what;
  }
}

TEST(SpedWorkspaceTexts, HeartbeatLinesAndToolTip) {
  const auto online = [](std::optional<QDateTime> at) {
    SpedHeartbeat h;
    h.online = true;
    h.service = u"<b>sped</b>"_s;
    // 12.9 ms as the clock measured it: the fraction is dropped.
    h.latency = std::chrono::duration_cast<milliseconds>(std::chrono::microseconds(12900));
    h.generatedAt = at;
    return h;
  };
  // Hour, minute and second have one digit each, so the expected 09:04:07 also checks the leading
  // zeros.
  const QDateTime at(QDate(2025, 3, 5), QTime(9, 4, 7));
  // An offline heartbeat with an empty message is not the same as one without a message: this one
  // shows "-", while noMessage below shows "Sem resposta".
  SpedHeartbeat silent = SpedHeartbeat::offline(QString());
  struct Case {
    const char* what;
    std::optional<SpedHeartbeat> heartbeat;
    QString detail;
    QString toolTip;
  };
  // The service's name goes into the tool tip with its tags as they came. The address is the base
  // passed in below plus /health.
  const Case cases[] = {
      {"online without a time", online(std::nullopt), u"12ms"_s,
       u"<b>sped</b> respondeu em http://127.0.0.1:5045/health."_s},
      {"online with a time", online(at), u"12ms / 09:04:07"_s,
       u"<b>sped</b> respondeu em http://127.0.0.1:5045/health."_s},
      {"offline with the failure", SpedHeartbeat::offline(u"Tempo esgotado"_s), u"Tempo esgotado"_s,
       u"tolvara-sped-engine nao respondeu corretamente em http://127.0.0.1:5045/health."_s},
      {"offline with an empty message", silent, u"-"_s,
       u"tolvara-sped-engine nao respondeu corretamente em http://127.0.0.1:5045/health."_s},
      {"no heartbeat yet", std::nullopt, u"Sem resposta"_s,
       u"tolvara-sped-engine nao respondeu corretamente em http://127.0.0.1:5045/health."_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spedHeartbeatDetail(c.heartbeat), c.detail) << c.what;
    EXPECT_EQ(spedHeartbeatToolTip(c.heartbeat, u"http://127.0.0.1:5045"_s), c.toolTip) << c.what;
  }
  // With no message set, the line is the same as when there is no heartbeat at all.
  SpedHeartbeat noMessage;
  noMessage.online = false;
  EXPECT_EQ(spedHeartbeatDetail(noMessage), u"Sem resposta"_s);
}

TEST(SpedWorkspaceTexts, CountLineTakesTheFirstThatApplies) {
  struct Case {
    const char* what;
    SpedBlock block;
    QString line;
  };
  // Errors come before warnings and warnings before the record count: with 2, 3 and 9 only the 2
  // is shown. The last row has neither critiques nor a count, and its empty list of records gives
  // 0.
  const Case cases[] = {
      {"blocking critiques", block(2, 3, 9), u"2 critica(s)"_s},
      {"warnings only", block(0, 3, 9), u"3 aviso(s)"_s},
      {"no critiques", block(0, 0, 9), u"9 registro(s)"_s},
      {"no critiques, no count, no records", block(0, 0), u"0 registro(s)"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(spedBlockCountLine(c.block), c.line) << c.what;
}
