/*
 * Checks how base URLs are trimmed and resolved, first with fixed inputs and then with the values
 * of this build.
 */
#include <gtest/gtest.h>
#include <QUrl>

#include "app/api/base_url.h"
#include "app/build_config.h"

using namespace Qt::StringLiterals;

TEST(BaseUrl, WithoutTrailingSlashRemovesOneSlashOnly) {
  EXPECT_EQ(withoutTrailingSlash(u"http://h:1/"_s), u"http://h:1"_s);
  EXPECT_EQ(withoutTrailingSlash(u"http://h:1//"_s), u"http://h:1/"_s);
  EXPECT_EQ(withoutTrailingSlash(u"http://h:1"_s), u"http://h:1"_s);
  EXPECT_EQ(withoutTrailingSlash(QString()), QString());
  EXPECT_EQ(withoutTrailingSlash(u"/"_s), QString());
}

TEST(BaseUrl, ResolutionTable) {
  // A local file URL has no host, so the blank value in the third row falls back to localhost.
  const QUrl desktop = QUrl::fromLocalFile(u"/home/operador/"_s);
  struct Case {
    QString configured;
    QUrl own;
    QString monitor;
    QString sped;
  } cases[] = {
      {u"http://127.0.0.1:5038"_s, desktop, u"http://127.0.0.1:5038"_s, u"http://127.0.0.1:5038"_s},
      {u"  http://10.0.0.5:8080/ "_s, desktop, u"http://10.0.0.5:8080"_s,
       u"http://10.0.0.5:8080"_s},
      {u"   "_s, desktop, u"http://localhost:5038"_s, u"http://localhost:5045"_s},
      {QString(), QUrl(u"https://painel.exemplo:9000/app/"_s), u"https://painel.exemplo:5038"_s,
       u"https://painel.exemplo:5045"_s},
      {QString(), QUrl(u"ftp://arquivos.exemplo/"_s), u"http://arquivos.exemplo:5038"_s,
       u"http://arquivos.exemplo:5045"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolveMonitorApiBaseUrl(c.configured, c.own), c.monitor)
        << c.configured.toStdString();
    EXPECT_EQ(resolveSpedApiBaseUrl(c.configured, c.own), c.sped) << c.configured.toStdString();
  }
}

TEST(BaseUrl, BuildDefaultsAreTheLocalServices) {
  // Holds only for a build configured with the local addresses; other values fail here.
  EXPECT_EQ(resolveMonitorApiBaseUrl(QString::fromUtf8(TOLVARA_MONITOR_API_BASE_URL),
                                     desktopBaseAddress()),
            u"http://127.0.0.1:5038"_s);
  EXPECT_EQ(
      resolveSpedApiBaseUrl(QString::fromUtf8(TOLVARA_SPED_API_BASE_URL), desktopBaseAddress()),
      u"http://127.0.0.1:5045"_s);
  EXPECT_EQ(desktopBaseAddress().scheme(), u"file"_s);
}
