// The rendered fixtures, read back by poppler and qpdf.
#include <gtest/gtest.h>

#include <regex>

#include "danfe/render.hpp"
#include "nfe_samples.hpp"
#include "test_pki/command.hpp"
#include "test_pki/files.hpp"

namespace danfe {
namespace {

using fiscal::test::run_command;

// Rendered files live as long as the test program.
const fiscal::test::TempDir& output_dir() {
  // Built on the first call and shared by the tests, so rendering the same fixture twice writes to
  // the same path.
  static const fiscal::test::TempDir dir;
  return dir;
}

// The function returns a value, so it cannot use the fatal ASSERT macros. A failed render is
// recorded, an empty file is still written, and the caller goes on to run its tool on that file.
std::string render_fixture_to_file(const std::string& fixture) {
  auto pdf = render_danfe_pdf(test::read_fixture(fixture));
  EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : pdf.error());
  const auto path = output_dir() / (fixture + ".pdf");
  // value() is read only on success, because a failed result holds an error instead.
  fiscal::test::write_text(path, pdf.ok() ? pdf.value() : "");
  // Callers splice the result straight into a command line, so they get the quoted form rather
  // than the path itself.
  return fiscal::test::quoted_path(path);
}

TEST(DanfePdfJudges, PdfinfoPdffontsQpdfForEveryFixture) {
  for (const char* fixture : test::kFixtures) {
    SCOPED_TRACE(fixture);
    const std::string path = render_fixture_to_file(fixture);
    const auto info = run_command("pdfinfo " + path);
    // ASSERT leaves the whole test, so a pdfinfo failure on one fixture means the later fixtures
    // are not judged. The EXPECTs let the remaining checks run.
    ASSERT_EQ(info.exit_code, 0) << info.output;
    // The newline belongs to the match: without it, a count of 10 or 12 pages would also pass.
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("(A4)"), std::string::npos);
    EXPECT_NE(info.output.find("PDF version:     1.3\n"), std::string::npos);
    EXPECT_NE(info.output.find("Title:           DANFE\n"), std::string::npos);

    const auto fonts = run_command("pdffonts " + path);
    ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
    // The three "no" columns of pdffonts say that the font is not embedded, not a subset and has
    // no ToUnicode map. The two numbers after them are the object ID, and only the name is
    // captured.
    const std::regex font_line(R"((\S+)\s+Type 1\s+WinAnsi\s+no\s+no\s+no\s+\d+\s+\d+)");
    std::vector<std::string> names;
    for (std::sregex_iterator it(fonts.output.begin(), fonts.output.end(), font_line), end;
         it != end; ++it)
      names.push_back((*it)[1]);
    // Sorted so that the comparison does not depend on the order in which pdffonts lists the
    // fonts.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Times-Bold", "Times-Roman"})) << fonts.output;
    // Exactly the two fonts: header, rule and two lines.
    EXPECT_EQ(std::count(fonts.output.begin(), fonts.output.end(), '\n'), 4) << fonts.output;

    // qpdf exits with 3 when it only has warnings, so requiring 0 rules those out too.
    const auto check = run_command("qpdf --check " + path);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos);
  }
}

TEST(DanfePdfJudges, TextOfTheCpfFixture) {
  const std::string path = render_fixture_to_file("cpf-recipient-carrier-procNFe.xml");
  // -layout keeps text that shares a printed line together, which the longer phrases below rely
  // on; the final "-" sends the text to standard output.
  const auto text = run_command("pdftotext -layout " + path + " -");
  ASSERT_EQ(text.exit_code, 0) << text.output;
  // Each string is searched for on its own, so neither order nor position is checked. The two long
  // rows of digits hold 22 each, 44 together, with the group 5500 cut between them.
  for (const char* expected :
       {"RECEBEMOS DE ... OS PRODUTOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO",
        "DOC. AUXILIAR DA NF-e",
        "SAÍDA Nº 000027677",
        "SÉRIE 003",
        "NATUREZA DA OPERAÇÃO",
        "Venda, Bonificação",
        "DESTINATÁRIO / REMETENTE",
        "350.294.288-95",
        "75.277.525/0001-78",
        "82.604.042/0004-49",
        "CÁLCULO DO IMPOSTO",
        "VALOR TOTAL DA NOTA",
        "19606,03",
        "14405,72",
        "788,00",
        "Prot.: 342210239879490 (…",
        "TRANSPORTADOR / VOLUMES TRANSPORTADOS",
        "0 – Remetente",
        "DADOS DOS PRODUTOS / SERVIÇOS",
        "DADOS ADICIONAIS",
        "INFORMAÇÕES COMPLEMENTARES",
        "RESERVADO AO FISCO",
        "4221 1275 2775 2500 0178 55",
        "00 3000 0276 7713 6821 2013",
        "Consulte a autenticidade em https://"})
    EXPECT_NE(text.output.find(expected), std::string::npos) << expected;
}

TEST(DanfePdfJudges, TextOfTheOtherFixtures) {
  const auto bare =
      run_command("pdftotext -layout " + render_fixture_to_file("mod55-nfe-3.xml") + " -");
  for (const char* expected : {"SAÍDA Nº 000992346", "Plotag Sistemas e", "00.822.602/0001-24",
                               "SEM VALOR FISCAL — ambiente de homologação."})
    EXPECT_NE(bare.output.find(expected), std::string::npos) << expected;
  // A missing string proves something only if text was read at all, which the expectations just
  // above establish.
  EXPECT_EQ(bare.output.find("Prot.:"), std::string::npos);

  const auto many = run_command("pdftotext -layout " +
                                render_fixture_to_file("many-items-carrier-procNFe.xml") + " -");
  for (const char* expected : {"9456 7341 5768 0700 0161 55", "1 – Destinatário", "1015"})
    EXPECT_NE(many.output.find(expected), std::string::npos) << expected;
}

// The Part's coordinates, read back from the words' boxes: x of the left edge in points, and
// the baseline (top + 0.28 mm per point of size) inside the word's vertical extent.
TEST(DanfePdfJudges, BoundingBoxesSitWhereTheLayoutPutsThem) {
  const std::string path = render_fixture_to_file("cpf-recipient-carrier-procNFe.xml");
  // -bbox writes one word element per word, with its box in points measured from the top left of
  // the page.
  const auto html = run_command("pdftotext -bbox " + path + " -");
  ASSERT_EQ(html.exit_code, 0) << html.output;
  struct Sample {
    const char* word;
    float x_cm, y_cm, size;
  };
  const Sample samples[] = {
      {"RECEBEMOS", 0.35f, 0.52f, 5.0f}, {"Folha", 16.45f, 1.95f, 5.5f},
      {"NATUREZA", 0.35f, 6.52f, 5.5f},  {"350.294.288-95", 12.62f, 8.96f, 8.0f},
      {"19606,03", 16.8f, 14.01f, 9.5f}, {"FATURA", 0.3f, 11.15f, 5.0f},
      {"Consulte", 0.3f, 29.0f, 7.0f},   {"4221", 8.22f, 4.08f, 6.2f},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.word);
    // The custom delimiter is needed because the pattern itself contains a parenthesis followed by
    // a quote, which would end a plain raw string. The groups are xMin, yMin and yMax; the first
    // occurrence of the word is the one measured.
    const std::regex word(
        std::string(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re") +
        s.word + "</word>");
    std::smatch m;
    // Fatal because std::stof would throw on the empty groups of a failed match.
    ASSERT_TRUE(std::regex_search(html.output, m, word));
    const float x_pt = s.x_cm * 28.34646f;
    // For RECEBEMOS, x is 0.35 * 28.34646 = 9.92 pt and the baseline is (5.2 + 1.4) * 2.834646 =
    // 18.71 pt.
    const float baseline_pt = (s.y_cm * 10.0f + 0.28f * s.size) * 2.834646f;
    EXPECT_NEAR(std::stof(m[1]), x_pt, 0.5f);
    EXPECT_LT(std::stof(m[2]), baseline_pt);
    EXPECT_GT(std::stof(m[3]), baseline_pt);
  }
}

TEST(DanfePdfJudges, OutputIsDeterministic) {
  const std::string xml = test::read_fixture("many-items-carrier-procNFe.xml");
  // The complete bytes are compared, so a creation time or random identifier in the output would
  // fail here.
  EXPECT_EQ(render_danfe_pdf(xml).value(), render_danfe_pdf(xml).value());
}

}  // namespace
}  // namespace danfe
