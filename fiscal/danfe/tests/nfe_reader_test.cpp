/*
 * Runs whole documents through parse_nfe_for_danfe and compares the resulting model, or the exact
 * error text, with what is expected. The documents are fixtures or the small sample with one part
 * replaced by with, and they go through read_ok or read_error, which also record a failure when
 * the outcome is the opposite one. The test of invalid bytes goes further and compares rendered
 * PDFs, so that it covers the path from input to output. Tables for parse_decimal and
 * parse_unsigned close the set with the number rules that the field tests rely on.
 */
#include "danfe/nfe_reader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "danfe/numbers.hpp"
#include "danfe/render.hpp"
#include "fiscal_core/text.hpp"
#include "nfe_samples.hpp"

namespace danfe {
namespace {

using test::read_fixture;
using test::sample_nfe;
using test::with;

// A failed read is recorded as a test failure, but the caller still gets an empty model and runs
// on. ASSERT cannot be used here, as it returns without a value; a test that then dereferences an
// optional or indexes det needs its own guard.
DanfeModel read_ok(const std::string& xml) {
  auto m = parse_nfe_for_danfe(xml);
  EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error());
  return m.ok() ? std::move(m).value() : DanfeModel{};
}

// Counterpart of read_ok: an unexpected success is recorded and gives an empty text, as error() is
// asked for just when the read has failed.
std::string read_error(const std::string& xml) {
  auto m = parse_nfe_for_danfe(xml);
  EXPECT_FALSE(m.ok());
  return m.ok() ? "" : m.error();
}

TEST(NfeReader, CpfRecipientFixture) {
  const DanfeModel m = read_ok(read_fixture("cpf-recipient-carrier-procNFe.xml"));
  EXPECT_EQ(m.chNFe, "42211275277525000178550030000276771368212013");
  EXPECT_EQ(m.nNF, 27677u);
  EXPECT_EQ(m.serie, 3);
  // ASSERT rather than EXPECT, since the lines below dereference the optional and must not run
  // without it.
  ASSERT_TRUE(m.dest);
  // Eleven digits mark a CPF; a CNPJ, which the same field can hold, has fourteen.
  EXPECT_EQ(m.dest->CNPJCPF.size(), 11u);
  ASSERT_TRUE(m.dest->dSaiEnt && m.dest->hSaiEnt);
  EXPECT_EQ(m.det.size(), 4u);
  ASSERT_TRUE(m.nProt);
  ASSERT_TRUE(m.transp);
  EXPECT_TRUE(m.transp->qVol);
  EXPECT_GT(m.vNF, 0);
}

TEST(NfeReader, ManyItemsFixtureTakesTheKeyFromInfNFe) {
  const DanfeModel m = read_ok(read_fixture("many-items-carrier-procNFe.xml"));
  EXPECT_EQ(m.chNFe, "94567341576807000161550010000699161000436194");  // not the protocol's
  EXPECT_EQ(m.det.size(), 41u);
  ASSERT_TRUE(m.transp);
  EXPECT_EQ(m.transp->xModFrete, "1 – Destinatário");
  // The volume count stays text, just as the document writes it, and is not turned into a number.
  EXPECT_EQ(m.transp->qVol, "1015");
  ASSERT_TRUE(m.infCpl);
  ASSERT_TRUE(m.nProt);
  ASSERT_TRUE(m.dhRecbto);
}

TEST(NfeReader, BareNfeFixtureHasNoProtocol) {
  const DanfeModel m = read_ok(read_fixture("mod55-nfe-3.xml"));
  EXPECT_EQ(m.chNFe, "35150300822602000124550010009923461099234656");
  EXPECT_EQ(m.nNF, 992346u);
  EXPECT_EQ(m.tpAmb, 2);
  EXPECT_EQ(m.det.size(), 5u);
  // The root is the NFe itself, with no protocol beside it, so both fields that come from the
  // protocol stay empty and the read still succeeds.
  EXPECT_FALSE(m.nProt);
  EXPECT_FALSE(m.dhRecbto);
  EXPECT_EQ(m.emit.xNome, "Plotag Sistemas e Suprimentos Ltda");
  EXPECT_EQ(m.emit.xEnder, "Rua Solon, 558 — Bom Retiro");
}

TEST(NfeReader, SampleFields) {
  const DanfeModel m = read_ok(sample_nfe());
  EXPECT_EQ(m.chNFe, test::kSampleKey);
  EXPECT_EQ(m.natOp, "VENDA");
  EXPECT_EQ(m.dhEmi, "2024-01-15T10:20:30-03:00");
  EXPECT_EQ(m.nProt, "135240000012345");
  EXPECT_EQ(m.dhRecbto, "2024-01-15T10:21:00-03:00");
  // The issuer's xCpl is empty and drops out together with its separator; the recipient's
  // complement, checked below, stands between number and district.
  EXPECT_EQ(m.emit.xEnder, "Rua A, 10 — Centro");
  EXPECT_EQ(m.emit.fone, "1333334444");
  ASSERT_TRUE(m.dest);
  EXPECT_EQ(m.dest->xEnder, "Av B, 5 — ap 2 — Jardim");
  EXPECT_EQ(m.dest->xBairro, "Jardim");
  EXPECT_EQ(m.dest->fone, "1999998888");  // from enderDest, dest has none
  EXPECT_EQ(m.dest->dSaiEnt, "2024-01-16");
  // dhSaiEnt is split at its "T", and the offset -03:00 is dropped, not applied: the local time
  // stays 08:05:00.
  EXPECT_EQ(m.dest->hSaiEnt, "08:05:00");
  ASSERT_EQ(m.det.size(), 1u);
  const DanfeItem& item = m.det[0];
  EXPECT_EQ(item.NCM, "7318 15 00");
  EXPECT_EQ(item.CST, "00");
  // The sample writes this quantity as "2,5000" and the unit price as "10.999", so both decimal
  // separators are covered.
  EXPECT_DOUBLE_EQ(item.qCom, 2.5);
  EXPECT_DOUBLE_EQ(item.vUnCom, 10.999);
  EXPECT_DOUBLE_EQ(item.pICMS, 18);
  EXPECT_DOUBLE_EQ(m.vFrete, 1.5);
  EXPECT_DOUBLE_EQ(m.vNF, 29);
  EXPECT_EQ(m.infCpl, "Obrigado");
  EXPECT_FALSE(m.infAdFisco);
  EXPECT_FALSE(m.ISSQNtot);
}

TEST(NfeReader, ErrorTextsOfEachStep) {
  const std::string xml = sample_nfe();
  struct Case {
    std::string xml;
    std::string error;
  };
  // Each row damages one part of the document and leaves it well-formed, which is why a renamed
  // element has both its tags changed: otherwise the XML error would come first. The key row must
  // shorten both the Id and the protocol's chNFe, as either one with 44 digits is enough. In the
  // first row the NFe lies two levels below the root, deeper than the reader looks. 4294967296 is
  // 2 to the power 32, one more than 32 unsigned bits hold.
  const Case cases[] = {
      {"<soap><Body><NFe/></Body></soap>", "elemento NFe não encontrado"},
      {"<NFe><outro/></NFe>", "infNFe ausente"},
      {with(with(xml, "NFe352401", "NFe35240"), "<chNFe>352401", "<chNFe>35240"),
       "chave de acesso (44 dígitos) não encontrada"},
      {with(with(xml, "<ide>", "<idx>"), "</ide>", "</idx>"), "ide ausente"},
      {with(xml, "<nNF>1234</nNF>", ""), "nNF inválido"},
      {with(xml, "<nNF>1234</nNF>", "<nNF></nNF>"), "nNF inválido"},
      {with(xml, "<nNF>1234</nNF>", "<nNF>12a</nNF>"), "nNF inválido"},
      {with(xml, "<nNF>1234</nNF>", "<nNF>-1</nNF>"), "nNF inválido"},
      {with(xml, "<nNF>1234</nNF>", "<nNF>4294967296</nNF>"), "nNF inválido"},
      {with(with(xml, "<emit>", "<emix>"), "</emit>", "</emix>"), "emit ausente"},
      {with(with(xml, "<enderEmit>", "<endereco>"), "</enderEmit>", "</endereco>"),
       "enderEmit ausente"},
      {with(with(xml, "<enderDest>", "<endereco>"), "</enderDest>", "</endereco>"),
       "enderDest ausente"},
      {with(xml, "<total>", "<det nItem=\"2\"><imposto/></det><total>"), "det sem prod"},
  };
  // The input is cut to 80 bytes to keep the failure message readable.
  for (const Case& c : cases) EXPECT_EQ(read_error(c.xml), c.error) << c.xml.substr(0, 80);
}

TEST(NfeReader, MalformedDocumentsAreInvalidXml) {
  using namespace std::string_literals;
  for (const std::string& xml : {std::string(), std::string("\xEF\xBB\xBF\xEF\xBB\xBF"),
                                 std::string("<NFe><infNFe></NFe>"), std::string("não é XML")}) {
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for
    // the prefix.
    EXPECT_EQ(read_error(xml).rfind("XML inválido: ", 0), 0u) << xml;
  }
  // A mismatched end tag must be reported with its place in the text, not just as invalid.
  EXPECT_NE(read_error("<NFe><infNFe></NFe>").find("linha 1"), std::string::npos);
  // XML has no NUL: a whole document before one is no reason to read only that far.
  const struct {
    std::string xml;
    const char* error;
  } nul_cases[] = {
      {sample_nfe() + "\0<junk/>trailing & <"s,
       "XML inválido: caractere NUL não é permitido (linha 1)"},
      {"\0"s + sample_nfe(), "XML inválido: caractere NUL não é permitido (linha 1)"},
      {with(sample_nfe(), "Parafuso", "Para\nfu\0so"s),
       "XML inválido: caractere NUL não é permitido (linha 2)"},
      {with(sample_nfe(), "Parafuso", "Para\xFF\0so"s),
       "XML inválido: caractere NUL não é permitido (linha 1)"},
  };
  for (const auto& c : nul_cases) EXPECT_EQ(read_error(c.xml), c.error);
}

// Bytes that are not UTF-8 are read as U+FFFD, each maximal invalid sequence one: what is read
// is what the text repaired beforehand gives, read where it lies. The repaired text, of valid
// UTF-8 only, is the reference; the cases put invalid bytes where the parser treats them apart.
TEST(NfeReader, InvalidBytesReadAsTheTextRepairedBeforehand) {
  const std::string nfe = sample_nfe();
  std::string many_items = read_fixture("many-items-carrier-procNFe.xml");
  // The space after the name keeps the search from stopping at a longer name that starts the same
  // way. The 6 below is the length of the end tag, so item holds one complete det.
  const std::size_t det = many_items.find("<det ");
  const std::string item = many_items.substr(det, many_items.find("</det>", det) + 6 - det);
  std::string items;
  // Past 10 MB once repaired: a limit that a parser reading piece by piece may meet.
  while (items.size() < 12'000'000) items += with(item, "<xProd>", "<xProd>\xFF\xFE\xC3");
  // Placed before the totals, the copies become further children of the same infNFe. The fixture
  // must contain that tag, as insert throws for npos.
  many_items.insert(many_items.find("<total>"), items);
  // Some literals are split in two because a hex escape takes in all the hex digits that follow:
  // the "a" of "ant", or a digit, would otherwise be read as part of the byte.
  const struct {
    const char* name;
    std::string xml;
  } cases[] = {
      {"Latin-1 letters in a name", with(nfe, "Emitente Ltda", "S\xE3o Jos\xE9 Com\xE9rcio")},
      {"Latin-1 declared and written",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + with(nfe, "Centro", "S\xE3o")},
      {"unknown encoding declared", "<?xml version=\"1.0\" encoding=\"bogus\"?>\xFF" + nfe},
      {"truncated and overlong sequences",
       with(nfe, "Parafuso", "\xE2\x82 \xF0\x9F\x98 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80")},
      {"in an element name", with(with(nfe, "<xFant>",
                                       "<xF\xFF"
                                       "ant>"),
                                  "</xFant>",
                                  "</xF\xFF"
                                  "ant>")},
      {"in an attribute value", with(nfe, "nItem=\"1\"",
                                     "nItem=\"\xFF"
                                     "1\"")},
      {"in an access key", with(nfe, "NFe3524",
                                "NFe35\xFF"
                                "24")},
      {"in a number", with(nfe, "<nNF>1234",
                           "<nNF>12\x80"
                           "34")},
      {"malformed after invalid bytes", with(nfe, "</emit>", "\xFF\n\xFF</emitx>")},
      {"invalid bytes only", std::string(100'000, '\xFF')},
      {"invalid bytes after the root", nfe + "\xE2\x82"},
      {"in every item of a large document", many_items},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Guards the case itself: with valid UTF-8 the comparison below would set a text against
    // itself and prove nothing.
    ASSERT_FALSE(fiscal::is_valid_utf8(c.xml));
    // Comparing whole PDFs covers what is drawn without listing fields. It relies on rendering
    // being deterministic, with the same bytes for the same model.
    const auto read = render_danfe_pdf(c.xml);
    const auto repaired = render_danfe_pdf(fiscal::decode_utf8_lossy(c.xml));
    // Both outcomes must agree before value() or error() is asked for. If they differ, the message
    // shows the error of whichever side failed.
    ASSERT_EQ(read.ok(), repaired.ok()) << (read.ok() ? repaired.error() : read.error());
    if (read.ok())
      EXPECT_EQ(read.value(), repaired.value());
    else
      EXPECT_EQ(read.error(), repaired.error());
  }
}

TEST(NfeReader, LeadingByteOrderMarksAreIgnored) {
  // Two marks in a row, so skipping a single one would not be enough.
  EXPECT_EQ(read_ok("\xEF\xBB\xBF\xEF\xBB\xBF" + sample_nfe()).chNFe, test::kSampleKey);
}

// The text is UTF-8 whatever its declaration says: a known encoding changes nothing (a Latin-1
// reading would turn "ã" into two letters), an unknown one is refused.
TEST(NfeReader, DeclaredEncodingsAreReadAsUtf8) {
  const std::string name = "São Paulo Comércio";
  const std::string body = with(sample_nfe(), "Emitente Ltda", name);
  // The body's bytes stay UTF-8 under each label, even under UTF-16, where the declared width of a
  // character does not fit them at all.
  for (const char* encoding : {"UTF-8", "utf8", "ISO-8859-1", "windows-1252", "UTF-16"}) {
    SCOPED_TRACE(encoding);
    const std::string declared =
        "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>" + body;
    EXPECT_EQ(read_ok(declared).emit.xNome, name);
  }
  // The declaration up to the closing quote of the encoding is 36 characters long, so column 37 is
  // the one right after it.
  EXPECT_EQ(read_error("<?xml version=\"1.0\" encoding=\"bogus\"?>" + body),
            "XML inválido: Unsupported encoding bogus (linha 1, coluna 37)");
  // XML wants its declaration at the very start of the text; the mark before it must be gone by
  // the time the parser looks.
  EXPECT_EQ(read_ok("\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body).emit.xNome, name);
}

TEST(NfeReader, DocumentTypeDeclarationsAreRefusedBeforeTheirEntities) {
  // Each entity holds the previous one ten times, so lol9 stands for 10 to the power 9 copies of a
  // 3-byte text, about 3 GB. The refusal must therefore come from the DOCTYPE itself, before the
  // attribute that uses lol9 is read.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
      "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
      "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
      "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
      "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
      "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">]>"
      "<NFe><infNFe Id=\"&lol9;\"/></NFe>";
  // Here the document type lies outside the document; in the next one an entity does. Both get the
  // same text as the internal entities, without a position.
  const std::string external =
      "<!DOCTYPE NFe SYSTEM \"http://127.0.0.1:9/nfe.dtd\"><NFe><infNFe/></NFe>";
  const std::string file_entity =
      "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><NFe>&x;</NFe>";
  // A steady clock, so that a change of the system time cannot disturb the measure, which covers
  // all three documents together.
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& xml : {laughs, external, file_entity})
    EXPECT_EQ(read_error(xml), "XML inválido: declaração DOCTYPE não é aceita");
  // Generous bound: an expanding parser would take minutes and gigabytes here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(NfeReader, UndeclaredPrefixIsRefusedDeclaredPrefixReadsTheSame) {
  const std::string undeclared = "<nfe:NFe><nfe:infNFe/></nfe:NFe>";
  EXPECT_EQ(read_error(undeclared).rfind("XML inválido: ", 0), 0u);

  std::string prefixed = sample_nfe();
  // Puts the prefix after the bracket of a start tag, or after the slash of an end tag. The step
  // past the bracket just handled keeps the search moving forward. This works on the sample
  // because it has no comments, CDATA or declaration, whose brackets would get the prefix too.
  for (std::size_t at = 0; (at = prefixed.find('<', at)) != std::string::npos; ++at) {
    const std::size_t name = prefixed[at + 1] == '/' ? at + 2 : at + 1;
    prefixed.insert(name, "nfe:");
  }
  // Binds the prefix to the namespace that was the default one, so the elements keep the same
  // expanded names.
  prefixed = with(prefixed, "xmlns=", "xmlns:nfe=");
  const DanfeModel plain = read_ok(sample_nfe());
  const DanfeModel with_prefix = read_ok(prefixed);
  EXPECT_EQ(with_prefix.chNFe, plain.chNFe);
  EXPECT_EQ(with_prefix.emit.xEnder, plain.emit.xEnder);
  EXPECT_EQ(with_prefix.det.size(), 1u);
  EXPECT_EQ(with_prefix.nProt, plain.nProt);
}

TEST(NfeReader, RootAndKeyVariants) {
  const std::string xml = sample_nfe();
  // An Id one digit short falls back on the protocol's chNFe.
  EXPECT_EQ(read_ok(with(xml, "NFe352401", "NFe35240")).chNFe, test::kSampleKey);
  // Without protocol the short Id fails.
  const std::size_t prot = xml.find("<protNFe");
  // Cutting at the protocol also loses the root's end tag, which is added back to keep the text
  // well-formed.
  std::string bare = xml.substr(0, prot) + "</nfeProc>";
  EXPECT_EQ(read_error(with(bare, "NFe352401", "NFe35240")),
            "chave de acesso (44 dígitos) não encontrada");
  // Separators inside the Id are dropped.
  EXPECT_EQ(read_ok(with(xml, "Id=\"NFe3524", "Id=\"NFe 3524 ")).chNFe, test::kSampleKey);
  // A batch wrapper root is read.
  const std::size_t nfe_at = xml.find("<NFe>"), nfe_end = xml.find("</NFe>") + 6;
  // The NFe cut out here leaves behind the xmlns of its old root, so the read also shows that the
  // elements are found without a namespace.
  EXPECT_EQ(read_ok("<enviNFe>" + xml.substr(nfe_at, nfe_end - nfe_at) + "</enviNFe>").chNFe,
            test::kSampleKey);
}

TEST(NfeReader, OptionalPartsAndDefaults) {
  const std::string xml = sample_nfe();
  const std::size_t d0 = xml.find("<dest>"), d1 = xml.find("</dest>") + 7;
  // The 7 above is the length of the end tag, so the whole recipient is cut out and nothing else.
  const DanfeModel no_dest = read_ok(xml.substr(0, d0) + xml.substr(d1));
  EXPECT_FALSE(no_dest.dest);

  DanfeModel m = read_ok(with(with(xml, "<xFant>Loja</xFant>", "<xFant/>"), "<serie>1</serie>",
                              "<serie>70000</serie>"));
  EXPECT_EQ(m.emit.xFant, "");
  // A serie too large for its field becomes 0 and the read goes on, unlike nNF, whose bad values
  // fail the whole document.
  EXPECT_EQ(m.serie, 0);
  // An unreadable tpNF falls back on 1; the sample's own 1 has been replaced, so this is the
  // default.
  EXPECT_EQ(read_ok(with(xml, "<tpNF>1</tpNF>", "<tpNF>-1</tpNF>")).tpNF, 1);
  EXPECT_EQ(read_ok(with(xml, "<nNF>1234</nNF>", "<nNF>+12</nNF>")).nNF, 12u);
  // Text of nothing but white space counts as absent, not as an empty string.
  EXPECT_FALSE(read_ok(with(xml, "<infCpl>Obrigado</infCpl>", "<infCpl> \n </infCpl>")).infCpl);
  // dhSaiEnt without a "T" gives neither date nor time, whatever dSaiEnt says.
  m = read_ok(with(xml, "<dhSaiEnt>2024-01-16T08:05:00-03:00</dhSaiEnt>",
                   "<dhSaiEnt>2024-03-01</dhSaiEnt><dSaiEnt>2024-03-01</dSaiEnt>"));
  EXPECT_FALSE(m.dest->dSaiEnt);
  EXPECT_FALSE(m.dest->hSaiEnt);
  m = read_ok(with(xml, "<dhSaiEnt>2024-01-16T08:05:00-03:00</dhSaiEnt>",
                   "<dhSaiEnt>2024-03-01T10:15:30.500Z</dhSaiEnt>"));
  // The fraction and the "Z" are dropped with the rest of the suffix, leaving hours, minutes and
  // seconds.
  EXPECT_EQ(m.dest->hSaiEnt, "10:15:30");
  // Missing totals are zero; ISSQNtot brings the issuer's IM.
  m = read_ok(with(
      with(xml, "<ICMSTot>",
           "<ISSQNtot><vServ>100</vServ><vBC>100</vBC><vISSQN>5,00</vISSQN></ISSQNtot><Outro>"),
      "</ICMSTot>", "</Outro>"));
  EXPECT_EQ(m.vNF, 0);
  ASSERT_TRUE(m.ISSQNtot);
  // The sample's issuer has no IM, so there is none to bring, and the block is still read.
  EXPECT_FALSE(m.ISSQNtot->IM);
  EXPECT_DOUBLE_EQ(m.ISSQNtot->vISSQN, 5);
}

TEST(NfeReader, TransportLabelsAndCarrier) {
  const std::string xml = sample_nfe();
  // The searched text must match the sample's transport block exactly: if it did not, with would
  // return the sample unchanged and each label would be that of code 1.
  const auto label = [&](const std::string& transp) {
    return read_ok(with(xml, "<transp><modFrete>1</modFrete></transp>", transp)).transp->xModFrete;
  };
  EXPECT_EQ(label("<transp><modFrete>1</modFrete></transp>"), "1 – Destinatário");
  // A code without a label is shown as it stands, while a missing modFrete, next, is taken as 9.
  EXPECT_EQ(label("<transp><modFrete>5</modFrete></transp>"), "5");
  EXPECT_EQ(label("<transp/>"), "9 – Sem ocorrência de transporte");
  const DanfeModel m = read_ok(
      with(xml, "<transp><modFrete>1</modFrete></transp>",
           "<transp><modFrete>0</modFrete><transporta><CPF>12345678909</CPF><xNome>T</xNome></"
           "transporta>"
           "<veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>99</RNTC></veicTransp>"
           "<vol><qVol>2</qVol><pesoB>1.500</pesoB></vol><vol><qVol>9</qVol></vol></transp>"));
  EXPECT_EQ(m.transp->CNPJCPF, "12345678909");
  EXPECT_EQ(m.transp->RNTC, "99");
  EXPECT_EQ(m.transp->UFVeic, "SP");
  // The first vol alone counts: 2, neither the 9 of the second nor their sum of 11.
  EXPECT_EQ(m.transp->qVol, "2");
  // Weights stay text, which keeps the trailing zeros.
  EXPECT_EQ(m.transp->pesoB, "1.500");
  EXPECT_FALSE(m.transp->esp);
  EXPECT_FALSE(m.transp->xEnder);
}

TEST(NfeReader, ItemVariants) {
  const std::string xml = sample_nfe();
  // Reads the sample with one replacement and copies out its first item; at throws if the change
  // has left none.
  const auto item = [&](std::string_view from, std::string_view to) {
    return read_ok(with(xml, from, to)).det.at(0);
  };
  const DanfeItem sn = item(
      "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>27.50</vBC><pICMS>18.00</pICMS><vICMS>4.95</"
      "vICMS></ICMS00></ICMS>",
      "<ICMS><ICMSSN102><CSOSN>102</CSOSN></ICMSSN102></ICMS>");
  // Without a CST, the CSOSN takes its place in the same field.
  EXPECT_EQ(sn.CST, "102");
  const DanfeItem st = item("<pICMS>18.00</pICMS>", "<pICMSST>18</pICMSST>");
  // With pICMS gone, the rate comes from pICMSST.
  EXPECT_DOUBLE_EQ(st.pICMS, 18);
  const DanfeItem trib =
      item("<uCom>UN</uCom><qCom>2,5000</qCom>", "<uTrib>KG</uTrib><qTrib>3</qTrib>");
  // The commercial unit and quantity are both missing, so the taxable pair stands in for them.
  EXPECT_EQ(trib.uCom, "KG");
  EXPECT_DOUBLE_EQ(trib.qCom, 3);
  const DanfeItem none =
      item("<uCom>UN</uCom><qCom>2,5000</qCom>", "<qCom>abc</qCom><qTrib>3</qTrib>");
  // No unit is left in this document, as the replacement removed uCom and added no uTrib: "UN" is
  // the default here.
  EXPECT_EQ(none.uCom, "UN");
  EXPECT_DOUBLE_EQ(none.qCom, 0);  // no fallback to qTrib for an unreadable qCom
  const DanfeItem no_tax =
      read_ok(with(with(xml, "<imposto>", "<outro>"), "</imposto>", "</outro>")).det.at(0);
  // An item without imposto is no failure: the code stays empty and the amounts are zero.
  EXPECT_FALSE(no_tax.CST);
  EXPECT_EQ(no_tax.vBC, 0);
}

// Items are read as they end and their trees let go, so which det elements count is decided on
// a tree still being built: exactly the children of the infNFe the rest is read from.
TEST(NfeReader, ItemsAreThoseOfTheInfNFeReadInDocumentOrder) {
  const std::string xml = sample_nfe();
  // A det with nothing but a code, enough to tell items apart. They all carry nItem 9, so the
  // order checked below can come just from the document, not from that number.
  const auto item = [](const char* code) {
    return std::string("<det nItem=\"9\"><prod><cProd>") + code + "</cProd></prod></det>";
  };
  const auto codes = [](const DanfeModel& m) {
    std::string joined;
    // A space follows each code, the last one included, which is why the expected strings end in
    // one.
    for (const DanfeItem& d : m.det) joined += d.cProd + " ";
    return joined;
  };
  // The sample's own item is A1; N marks an item that must not be read, while B and C must follow
  // A1. The last row puts an NFe earlier in the text but one level deeper, so taking the first NFe
  // met would be wrong.
  const struct {
    const char* name;
    std::string xml;
    std::string codes;
  } cases[] = {
      {"items after the first", with(xml, "<total>", item("B") + item("C") + "<total>"), "A1 B C "},
      {"items nested elsewhere", with(xml, "<infAdic>", "<infAdic><x>" + item("N") + "</x>"),
       "A1 "},
      {"a det under NFe itself", with(xml, "</infNFe>", "</infNFe>" + item("N")), "A1 "},
      {"a second infNFe", with(xml, "</infNFe>", "</infNFe><infNFe>" + item("N") + "</infNFe>"),
       "A1 "},
      {"a second NFe", with(xml, "</NFe>", "</NFe><NFe><infNFe>" + item("N") + "</infNFe></NFe>"),
       "A1 "},
      {"an NFe inside an item before",
       with(xml, "<NFe>", "<x><NFe><infNFe>" + item("N") + "</infNFe></NFe></x><NFe>"), "A1 "},
  };
  for (const auto& c : cases) EXPECT_EQ(codes(read_ok(c.xml)), c.codes) << c.name;
  // The first failing item is the reader's failure, and only once the parts before it are read.
  EXPECT_EQ(read_error(with(xml, "<total>", "<det/>" + item("B") + "<det/><total>")),
            "det sem prod");
  // The det without prod is there as well, but the missing emit wins.
  EXPECT_EQ(read_error(with(with(with(xml, "<total>", "<det/><total>"), "<emit>", "<emix>"),
                            "</emit>", "</emix>")),
            "emit ausente");
}

TEST(NfeReader, ChildTextRules) {
  const std::string xml = sample_nfe();
  // The entity is decoded, the CDATA text is joined to what precedes it with its brackets taken
  // literally, and the white space at both ends is trimmed.
  EXPECT_EQ(read_ok(with(xml, "<xNome>Emitente Ltda</xNome>",
                         "<xNome>  A &amp; B <![CDATA[<C>]]> </xNome>"))
                .emit.xNome,
            "A & B <C>");
  // The text of a child element is left out, but reading goes on after it: x and z are joined. A
  // comment before the text does no harm.
  EXPECT_EQ(read_ok(with(xml, "<xNome>Emitente Ltda</xNome>", "<xNome><!--c-->x<b>y</b>z</xNome>"))
                .emit.xNome,
            "xz");
  // A comment after text has begun ends it, so y is not read, unlike the z after a child element
  // above.
  EXPECT_EQ(
      read_ok(with(xml, "<xNome>Emitente Ltda</xNome>", "<xNome>x<!--c-->y</xNome>")).emit.xNome,
      "x");
}

TEST(ParseDecimal, Table) {
  struct Case {
    const char* text;
    double value;
  };
  // Comma and point both serve as the decimal separator, but there may be just one: "1.234,56" has
  // two and gives 0. Text that cannot be read to its end gives 0 as well, with no error to tell it
  // from a real zero. Exponents beyond the range of a double go to infinity, or to zero when
  // negative.
  const Case cases[] = {
      {"10,5", 10.5},
      {"1.234,56", 0},
      {"5.", 5},
      {".5", 0.5},
      {"+2", 2},
      {"-3.25", -3.25},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"1.2.3", 0},
      {"1 2", 0},
      {"abc", 0},
      {"1e", 0},
      {"0x10", 0},
      {"1e400", INFINITY},
      {"-1e400", -INFINITY},
      {"1e-400", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decimal(std::string_view(c.text)), c.value) << c.text;
  EXPECT_EQ(parse_decimal(std::nullopt), 0);
  EXPECT_EQ(parse_decimal(std::string_view("-Infinity")), -INFINITY);
  EXPECT_EQ(parse_decimal(std::string_view("INF")), INFINITY);
  // NaN is not equal to itself, so it cannot have a row in the table and needs isnan.
  EXPECT_TRUE(std::isnan(parse_decimal(std::string_view("NaN"))));
}

TEST(ParseUnsigned, Table) {
  // The second argument is the largest value accepted, itself included; anything above it gives no
  // value instead of wrapping round.
  EXPECT_EQ(parse_unsigned("+12", 0xFFFFFFFF), 12u);
  EXPECT_EQ(parse_unsigned("4294967295", 0xFFFFFFFF), 4294967295u);
  EXPECT_EQ(parse_unsigned("4294967296", 0xFFFFFFFF), std::nullopt);
  EXPECT_EQ(parse_unsigned("65535", 0xFFFF), 65535u);
  EXPECT_EQ(parse_unsigned("65536", 0xFFFF), std::nullopt);
  // One plus sign is allowed, but digits must follow it. Spaces, a fraction and digits outside
  // ASCII, as in the last entry, are refused.
  for (const char* bad : {"", "+", "-1", "12a", " 1", "1.0", "٣"})
    EXPECT_EQ(parse_unsigned(bad, 0xFFFFFFFF), std::nullopt) << bad;
}

}  // namespace
}  // namespace danfe
