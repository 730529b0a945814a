/*
 * Checks the XML text of fiscal events and the pieces it is made from: the description for an
 * event type, the CPF or CNPJ tag, the batch number and the batch wrapper.
 * build_manifestacao_event takes the event type as text, build_evento as a number, and both build
 * the Id from the type, the key and the sequence number. Time comes in through a clock argument,
 * so fixed clocks make dhEvento and idLote exact. Most tests cut one value out of the event with
 * between() and compare it with a table row.
 */
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_catalogue.hpp"
#include "fiscal_sefaz/request_builders/helpers/party_id.hpp"
#include "test_clock.hpp"

namespace fiscal::sefaz {
namespace {

using namespace std::chrono;
using test::fixed_clock;
using test::noon_clock;

constexpr std::string_view kKey = "35200309091076000144550010001807401003642343";

// Returns the text after the first open marker up to the next close marker. A missing element
// gives the marker text <absent>, which keeps it apart from an element that is present but empty.
// If close is missing, substr clamps the oversized count and the rest of the text is returned.
std::string between(const std::string& xml, const std::string& open, const std::string& close) {
  const auto start = xml.find(open);
  if (start == std::string::npos) return "<absent>";
  const auto end = xml.find(close, start + open.size());
  return xml.substr(start + open.size(), end - start - open.size());
}

// Ending at the next quote works because quotes inside the Id are escaped as &quot;.
std::string id_of(const std::string& evento) {
  return between(evento, "Id=\"", "\"");
}

TEST(ManifestacaoEvent, WholeEventForAFixedClock) {
  // The clock stands at 12:00 UTC, so the event says 09:00 at -03:00. The punctuated CNPJ is
  // reduced to its digits, and cOrgao is 91 although the key begins with 35.
  const std::string evento = build_manifestacao_event(kKey, "210200", std::nullopt, 1, 2,
                                                      "23.765.766/0001-62", noon_clock());
  EXPECT_EQ(evento,
            "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<infEvento Id=\"ID21020035200309091076000144550010001807401003642343"
            "01\">"
            "<cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>23765766000162</CNPJ>"
            "<chNFe>35200309091076000144550010001807401003642343</chNFe>"
            "<dhEvento>2026-12-15T09:00:00-03:00</dhEvento><tpEvento>210200</tpEvento>"
            "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
            "<detEvento versao=\"1.00\"><descEvento>Confirmacao da Operacao</descEvento>"
            "</detEvento></infEvento></evento>");
  // 2 letters, 6 digits of event type, 44 of key and 2 of sequence number make 54.
  EXPECT_EQ(id_of(evento).size(), 54u);
}

TEST(ManifestacaoEvent, EventTimeIsUtcMinusThreeHours) {
  struct Case {
    sys_time<milliseconds> utc;
    const char* dh_evento;
  };
  // In the first row 90 minutes past midnight is 01:30 UTC, and three hours less is 22:30 on the
  // last day of 2026, so day, month and year all have to roll back together.
  const Case cases[] = {
      // The day before at -03:00, across a year boundary.
      {sys_days{year{2027} / 1 / 1} + minutes{90}, "2026-12-31T22:30:00-03:00"},
      // No rounding of the milliseconds into the next second.
      {sys_days{year{2026} / 6 / 30} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
       "2026-06-30T20:59:59-03:00"},
      // Southern summer: still -03:00, never a daylight-saving -02:00.
      {sys_days{year{2026} / 1 / 15} + hours{15}, "2026-01-15T12:00:00-03:00"},
  };
  for (const Case& c : cases) {
    const std::string evento = build_manifestacao_event(kKey, "210210", std::nullopt, 1, 1,
                                                        "23765766000162", fixed_clock(c.utc));
    EXPECT_EQ(between(evento, "<dhEvento>", "</dhEvento>"), c.dh_evento);
  }
}

TEST(ManifestacaoEvent, JustificationOnlyWhereTheEventTakesOne) {
  struct Case {
    const char* tp_evento;
    std::optional<std::string_view> justification;
    const char* x_just;  // "<absent>" when no xJust is written
  };
  // Types 210220 and 210240 write the text, with its outer spaces kept and the five XML special
  // characters escaped. Types 210200 and 210210 drop it without an error, so a caller gets no sign
  // that the text was not sent.
  const Case cases[] = {
      {"210220", "Mercadoria & <caixa> 'sem' \"pedido\"",
       "Mercadoria &amp; &lt;caixa&gt; &apos;sem&apos; &quot;pedido&quot;"},
      {"210240", "  nao trimmed  ", "  nao trimmed  "},
      {"210200", "Mercadoria & <caixa>", "<absent>"},
      {"210210", "Qualquer texto aqui", "<absent>"},
      {"210240", "", "<absent>"},
      {"210220", std::nullopt, "<absent>"},
  };
  for (const Case& c : cases) {
    const std::string evento = build_manifestacao_event(kKey, c.tp_evento, c.justification, 1, 1,
                                                        "23765766000162", noon_clock());
    EXPECT_EQ(between(evento, "<xJust>", "</xJust>"), c.x_just) << c.tp_evento;
  }
}

TEST(ManifestacaoEvent, EventTypeText) {
  struct Case {
    const char* text;
    const char* tp_evento;
    const char* desc_evento;
  };
  // The text is read as an unsigned 32-bit number with at most one leading plus. 4294967295 is the
  // largest value that fits; 4294967296 overflows and, like a letter, a space or a minus sign,
  // gives 0 instead of an error. A number outside the catalogue is still written, with an empty
  // description.
  const Case cases[] = {
      {"+210240", "210240", "Operacao nao Realizada"},
      {"4294967295", "4294967295", ""},
      {"2102a0", "0", ""},
      {"", "0", ""},
      {"+", "0", ""},
      {"-210200", "0", ""},
      {"++210200", "0", ""},
      {" 210200", "0", ""},
      {"4294967296", "0", ""},
  };
  for (const Case& c : cases) {
    const std::string evento =
        build_manifestacao_event(kKey, c.text, std::nullopt, 1, 1, "23765766000162", noon_clock());
    EXPECT_EQ(between(evento, "<tpEvento>", "</tpEvento>"), c.tp_evento) << c.text;
    // The Id carries the parsed number, not the caller's text: +210240 yields ID210240, so Id and
    // tpEvento agree.
    EXPECT_EQ(id_of(evento), std::string("ID") + c.tp_evento + std::string(kKey) + "01") << c.text;
    EXPECT_EQ(between(evento, "<descEvento>", "</descEvento>"), c.desc_evento) << c.text;
  }
}

TEST(Evento, SequenceAndEnvironment) {
  struct Case {
    std::uint32_t n_seq;
    int tp_amb;
    const char* id_suffix;
    const char* tp_amb_text;
  };
  // The sequence number is padded to two digits in the Id alone: 1 becomes 01, while 123 keeps its
  // three digits and makes the Id longer. In tpAmb 1 stays 1, and the other values tried, 0 and 7
  // among them, become 2.
  const Case cases[] = {
      {1, 1, "01", "1"}, {12, 2, "12", "2"}, {123, 7, "123", "2"}, {0, 0, "00", "2"}};
  for (const Case& c : cases) {
    const std::string evento =
        build_evento(kKey, 110110, c.n_seq, "23765766000162", c.tp_amb, "", "91", noon_clock());
    EXPECT_EQ(id_of(evento), "ID110110" + std::string(kKey) + c.id_suffix);
    EXPECT_EQ(between(evento, "<nSeqEvento>", "</nSeqEvento>"), std::to_string(c.n_seq));
    EXPECT_EQ(between(evento, "<tpAmb>", "</tpAmb>"), c.tp_amb_text);
  }
}

TEST(Evento, StateCodeFromTheKeyWhenNoOrgaoIsGiven) {
  struct Case {
    std::string_view key;
    const char* c_orgao;
  };
  // With no cOrgao argument the first two characters of the key are used, 35 for kKey. A key
  // shorter than that is used whole, without an error.
  const Case cases[] = {
      {kKey, "35"},
      {"7", "7"},
      {"", ""},
      // Two characters, not two bytes: a multi-byte letter is never cut in two.
      {"\xC3\xA9\xC3\xA9xyz", "\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const std::string evento =
        build_evento(c.key, 210200, 1, "23765766000162", 1, "", std::nullopt, noon_clock());
    EXPECT_EQ(between(evento, "<cOrgao>", "</cOrgao>"), c.c_orgao);
  }
  // The detail is inserted as ready markup right after descEvento, not escaped like the key and
  // cOrgao, so a caller must escape any free text inside it first.
  const std::string detail = "<xCorrecao>texto</xCorrecao>";
  const std::string evento =
      build_evento(kKey, 110110, 1, "23765766000162", 1, detail, std::nullopt, noon_clock());
  EXPECT_NE(evento.find("<descEvento>Carta de Correcao</descEvento>" + detail + "</detEvento>"),
            std::string::npos);
}

TEST(Evento, CallerTextCannotBreakTheMarkup) {
  // The key lands both in an attribute and in element text. An unescaped quote would end the Id
  // attribute early, and an unescaped < would open a new element.
  const std::string evento =
      build_evento("35\"/><x a=\"&", 210200, 1, "23765766000162", 1, "", "9<1", noon_clock());
  EXPECT_EQ(id_of(evento), "ID21020035&quot;/&gt;&lt;x a=&quot;&amp;01");
  EXPECT_EQ(between(evento, "<chNFe>", "</chNFe>"), "35&quot;/&gt;&lt;x a=&quot;&amp;");
  EXPECT_EQ(between(evento, "<cOrgao>", "</cOrgao>"), "9&lt;1");
}

TEST(EventCatalogue, Descriptions) {
  EXPECT_EQ(desc_evento(210200), "Confirmacao da Operacao");
  EXPECT_EQ(desc_evento(210210), "Ciencia da Operacao");
  EXPECT_EQ(desc_evento(210220), "Desconhecimento da Operacao");
  EXPECT_EQ(desc_evento(210240), "Operacao nao Realizada");
  // Two event types may share one description, so the text cannot be mapped back to a type.
  EXPECT_EQ(desc_evento(111501), desc_evento(111500));
  EXPECT_EQ(desc_evento(111503), "Cancelamento de Pedido de Prorrogacao");
  EXPECT_EQ(desc_evento(110751), "Cancelamento Conciliação Financeira");
  EXPECT_EQ(desc_evento(212120),
            "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão");
  // An unknown type gives an empty text, not a failure; this is what an event type that parsed to
  // 0 ends up with.
  for (std::uint32_t unknown : {0u, 210230u, 110000u, 999999u}) EXPECT_EQ(desc_evento(unknown), "");
}

TEST(PartyIdTag, CpfForElevenDigitsElseCnpj) {
  // The choice rests on the count of digits left after punctuation is removed, not on check
  // digits. Thirteen digits, or none, still come out as CNPJ, so a wrong length is not reported
  // here.
  EXPECT_EQ(party_id_tag("123.456.789-09"), "<CPF>12345678909</CPF>");
  EXPECT_EQ(party_id_tag("23.765.766/0001-62"), "<CNPJ>23765766000162</CNPJ>");
  EXPECT_EQ(party_id_tag("2376576600016"), "<CNPJ>2376576600016</CNPJ>");
  EXPECT_EQ(party_id_tag("sem digitos"), "<CNPJ></CNPJ>");
  // Digits of other scripts are not digits here.
  EXPECT_EQ(party_id_tag("1234567890\xD9\xA1"), "<CNPJ>1234567890</CNPJ>");
}

TEST(IdLote, FifteenDigitsFromTheClock) {
  struct Case {
    sys_time<milliseconds> utc;
    const char* id_lote;
  };
  // The number is the local time at -03:00 in fourteen digits plus the last digit of the
  // milliseconds. In the first row 01:30:00.457 UTC becomes 20261231223000 followed by 7. Two
  // batches with the same second and the same last digit therefore get the same number.
  const Case cases[] = {
      {sys_days{year{2027} / 1 / 1} + minutes{90} + milliseconds{457}, "202612312230007"},
      {sys_days{year{2026} / 12 / 15} + hours{12} + milliseconds{123}, "202612150900003"},
      {sys_days{year{2026} / 12 / 15} + hours{12} + milliseconds{120}, "202612150900000"},
      // Before 1970 the last digit is 0.
      {sys_days{year{1969} / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{507},
       "196912312059590"},
  };
  for (const Case& c : cases) EXPECT_EQ(new_id_lote(fixed_clock(c.utc)), c.id_lote);
  // The real clock gives no fixed value to compare with, so just the length and the digits are
  // checked.
  const std::string now = new_id_lote(system_utc_clock());
  EXPECT_EQ(now.size(), 15u);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
}

TEST(EnvEvento, BatchOfOneSignedEvent) {
  // The event is embedded as it is: escaping it here would turn the signed XML into plain text.
  EXPECT_EQ(build_env_evento("202612150900003", "<evento/>"),
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>202612150900003</idLote><evento/></envEvento>");
}

}  // namespace
}  // namespace fiscal::sefaz
