/*
 * Checks refused_markup_shape, which scans raw text and gives back a refusal or nothing, against
 * strings built to sit on either side of its two limits. The main table passes its texts through
 * verdict, which drops the position so that just the reason is compared; the later tests cover the
 * line number, real documents and limits given by the caller. Some texts are not well-formed, as
 * the scan is tried here without the parser.
 */
#include "markup_shape.hpp"

#include <gtest/gtest.h>

#include "nfe_samples.hpp"

namespace danfe {
namespace {

// `count` distinct attributes, ` a0="" a1="" ...`, as one start tag would carry them.
std::string attributes(int count, const char* equals = "=", const char* quote = "\"") {
  std::string text;
  // The index keeps the names distinct, as XML forbids repeating one on a tag; the leading space
  // lets the result follow an element name directly.
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + equals + quote + "v" + quote;
  return text;
}

constexpr const char* kTooManyAttributes = "elemento com mais de 64 atributos";
constexpr const char* kTooManyNamespaces = "mais de 64 declarações de namespace no documento";

// What the scan makes of a shape: the start of its refusal, or "" when it lets it through.
std::string verdict(const std::string& xml) {
  const std::optional<std::string> refused = refused_markup_shape(xml);
  // When the text has no position, find gives npos and substr keeps the whole refusal.
  return refused ? refused->substr(0, refused->find(" (linha")) : "";
}

TEST(MarkupShape, RefusesWhatNoNfeHasAndNothingElse) {
  const struct {
    const char* name;
    std::string xml;
    std::string refusal;
  } cases[] = {
      {"64 attributes", "<NFe" + attributes(64) + "/>", ""},
      {"65 attributes", "<NFe" + attributes(65) + "/>", kTooManyAttributes},
      {"65 in single quotes, spaced", "<NFe" + attributes(65, " =\n ", "'") + ">",
       kTooManyAttributes},
      {"64 on each of many elements",
       "<a>" + std::string(50, 'x') +
           [] {
             std::string many;
             // 6400 attributes in all, yet no tag has more than 64: the count must start again
             // with each tag.
             for (int i = 0; i < 100; ++i) many += "<b" + attributes(64) + "/>";
             return many;
           }() +
           "</a>",
       ""},
      {"65 namespace declarations over the document",
       [] {
         std::string nested;
         // One declaration on each of 65 elements would pass a count made per tag, so it takes a
         // total over the document to refuse it.
         for (int i = 0; i < 65; ++i) nested += "<e xmlns:p" + std::to_string(i) + "=\"u\">";
         return nested;
       }(),
       kTooManyNamespaces},
      {"65 default namespaces",
       [] {
         std::string nested;
         for (int i = 0; i < 65; ++i) nested += "<e xmlns=\"u" + std::to_string(i) + "\">";
         return nested;
       }(),
       kTooManyNamespaces},
      // The parser stops the tag at a "<" in a value and reads on from it: so does the scan.
      {"a tag hidden in a value", "<a x=\"<b" + attributes(65) + "/>\"/>", kTooManyAttributes},
      {"'>' inside a value", "<a x=\">\"" + attributes(65) + "/>", kTooManyAttributes},
      {"in a comment", "<a><!--<b" + attributes(65) + "/>--></a>", ""},
      {"in a CDATA section", "<a><![CDATA[<b" + attributes(65) + "/>]]></a>", ""},
      {"in a processing instruction", "<?pi <b" + attributes(65) + "/>?><a/>", ""},
      {"text with '=' and quotes", "<a>x=\"1\" y='2'" + attributes(65) + "</a>", ""},
      // Malformed: the parser refuses it; the scan only has to end.
      {"unclosed value", "<a x=\"" + attributes(65), ""},
      {"unclosed comment", "<a><!--" + attributes(65), ""},
      {"no '=' after a name", "<a x y=\"\"" + attributes(65) + "/>", ""},
      {"an end tag's attributes", "<a></a" + attributes(65) + ">", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(verdict(c.xml), c.refusal) << c.name;
}

TEST(MarkupShape, NamesTheLineOfTheRefusedTag) {
  EXPECT_EQ(refused_markup_shape("<a>\n\n<b" + attributes(65) + "/></a>"),
            std::string(kTooManyAttributes) + " (linha 3)");
}

TEST(MarkupShape, RealDocumentsPass) {
  for (const char* name : test::kFixtures)
    EXPECT_FALSE(refused_markup_shape(test::read_fixture(name))) << name;
  EXPECT_FALSE(refused_markup_shape(test::sample_nfe()));
}

TEST(MarkupShape, BoundsAreSettings) {
  const std::string xml = "<a" + attributes(3) + "/>";
  // The limit is inclusive: three attributes pass at 3 and fail at 2, and the message quotes the
  // limit in force, not the default.
  EXPECT_FALSE(refused_markup_shape(xml, {.attributes_per_element = 3}));
  EXPECT_EQ(refused_markup_shape(xml, {.attributes_per_element = 2}),
            "elemento com mais de 2 atributos (linha 1)");
}

}  // namespace
}  // namespace danfe
