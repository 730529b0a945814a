/*
 * Asks the model to open its official guide and reads what the fake platform and interface
 * recorded: the addresses opened and the toasts shown. No load is needed first, and no request
 * goes to the SPED service.
 */
#include "app/build_config.h"
#include "app/features/sped/model/tests/sped_test_fixture.h"

// "Guia oficial": each module's page of the government SPED portal, in the desktop's browser.

using namespace Qt::StringLiterals;

using SpedPortal = SpedTest;

TEST_F(SpedPortal, EachModuleOpensItsOwnPageOfThePortal) {
  const QString portal = QStringLiteral(TOLVARA_SPED_PORTAL_URL);
  QCoro::waitFor(make(SpedModuleKind::IcmsIpi).openOfficialGuide());
  QCoro::waitFor(make(SpedModuleKind::Contribuicoes).openOfficialGuide());
  // The list is compared in order, one address per call, ICMS/IPI first.
  EXPECT_EQ(app.platform.openedUrls, (QList<QUrl>{QUrl(portal + u"/item/show/1573"_s),
                                                  QUrl(portal + u"/pasta/show/1989"_s)}));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(app.sped.requests().isEmpty());
}

TEST_F(SpedPortal, ABrowserThatDoesNotOpenIsSaid) {
  // The next launch is answered with a refusal, which must end in exactly one error toast.
  app.platform.launchAnswers.push_back(false);
  QCoro::waitFor(make().openOfficialGuide());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  EXPECT_EQ(app.ui.toasts[0].message, u"Nao foi possivel abrir o guia oficial do SPED."_s);
}
