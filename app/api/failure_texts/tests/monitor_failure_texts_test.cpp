/*
 * Pins the exact Portuguese texts shown for failed monitor calls: connection failures worded by
 * kind, HTTP answers reduced to their body or status code, and refused sends with a reason.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "tests/support/app/communication_failed_text.h"

using namespace Qt::StringLiterals;

TEST(MonitorFailureTexts, ConnectionErrorsByKind) {
  using namespace std::chrono_literals;
  // The ten seconds of the time-out are left out of the text, which points at the configuration
  // file and the network instead.
  EXPECT_EQ(formatConnectionError(Failure::timeout(10s)),
            u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo "
            u"C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s);
  EXPECT_EQ(formatConnectionError(Failure::client(u"Connection refused"_s)),
            u"Nao foi possivel falar com o monitor local. Confira se a API esta aberta e tente "
            u"novamente. Detalhe: Connection refused"_s);
  EXPECT_EQ(formatConnectionError(Failure::exception(u"HTTP 502"_s)),
            u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: Exception: HTTP 502"_s);
  EXPECT_EQ(formatConnectionError(Failure::badState(u"x"_s)),
            u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: Bad state: x"_s);
}

TEST(MonitorFailureTexts, ResponseMessages) {
  EXPECT_EQ(responseMessage({404, QByteArray()}), u"HTTP 404"_s);
  // A body of white space alone counts as empty, so the status code stands in for it.
  EXPECT_EQ(responseMessage({502, QByteArray(" \n ")}), u"HTTP 502"_s);
  EXPECT_EQ(responseMessage({400, QByteArray("  Filial sem chave.\n")}), u"Filial sem chave."_s);
  // The same empty body gets a full sentence here, not the bare code of responseMessage.
  EXPECT_EQ(httpBodyMessage({404, QByteArray()}), u"O monitor recusou a operacao. Codigo 404."_s);
  EXPECT_EQ(httpBodyMessage({409, QByteArray(" ocupado ")}), u"ocupado"_s);
}

TEST(MonitorFailureTexts, SendRefusals) {
  EXPECT_EQ(format0200HttpError(403, u"  token recusado "_s),
            u"A Brivex recusou o envio.\n\nMotivo: token recusado"_s);
  // With no detail given, kCommunicationFailed fills the reason.
  EXPECT_EQ(format0200HttpError(401, {}),
            u"Nao foi possivel concluir o envio.\n\nMotivo: "_s + kCommunicationFailed);
}
