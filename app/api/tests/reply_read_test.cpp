#include <gtest/gtest.h>

#include "app/api/reply_read.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using json_read::Json;

TEST(ReplyRead, StatusRules) {
  EXPECT_TRUE(statusOrRaise({399, "x"}).ok());
  EXPECT_EQ(statusOrRaise({400, " recusado "}).failure().text(), u"Exception: recusado"_s);
  EXPECT_EQ(statusOrRaise({502, ""}).failure().text(), u"Exception: HTTP 502"_s);
  EXPECT_EQ(statusOrBadState({404, " sem documento "}).failure().text(),
            u"Bad state:  sem documento "_s);
  EXPECT_EQ(statusOrBadState({200, "ok"})->body, QByteArray("ok"));
}

TEST(ReplyRead, RequireObject) {
  const QString text = u"Resposta invalida do backend."_s;
  EXPECT_EQ((*requireObject({200, R"({"a":1})"}, text))["a"], 1);
  EXPECT_EQ(requireObject({200, "[1]"}, text).failure().text(),
            u"Exception: Resposta invalida do backend."_s);
  EXPECT_EQ(requireObject({200, "null"}, text).failure().text(),
            u"Exception: Resposta invalida do backend."_s);
  EXPECT_TRUE(
      requireObject({200, "<html>"}, text).failure().text().startsWith(u"FormatException: "_s));
}

TEST(ReplyRead, ListsAreReadLeniently) {
  EXPECT_FALSE(readObjectList({500, "[]"}));
  EXPECT_FALSE(readObjectList({200, R"({"items":[]})"}));
  EXPECT_FALSE(readObjectList({200, "nao e json"}));
  const auto entries = readObjectList({200, R"([{"id":"a"}, 3, null, {"id":"b"}, "x"])"});
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2);
  EXPECT_EQ((*entries)[0]["id"], "a");
  EXPECT_EQ((*entries)[1]["id"], "b");
  EXPECT_TRUE(readObjectList({200, "[]"})->isEmpty());
}

TEST(ReplyRead, Messages) {
  EXPECT_EQ(objectMessage(Json{{"message", "Feito."}}, u"padrao"_s), u"Feito."_s);
  EXPECT_EQ(objectMessage(Json{{"message", 12}}, u"padrao"_s), u"12"_s);
  EXPECT_EQ(objectMessage(Json{{"message", nullptr}}, u"padrao"_s), u"padrao"_s);
  EXPECT_EQ(objectMessage(Json::array(), u"padrao"_s), u"padrao"_s);
}
