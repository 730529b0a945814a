/*
 * Checks two text helpers: the message that sums up a preview from its three counts, and the
 * merging of an imported file into a list field.
 */
#include "app/state/settings/lc224_texts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Lc224Texts, PreviewMessage) {
  EXPECT_EQ(lc224_texts::previewMessage(3, 2, 1),
            u"3 produto(s) encontrados: 2 certo(s), 1 excecao(oes). Nada foi gravado ainda."_s);
  // Counts as the backend gave them, even when they do not add up.
  EXPECT_EQ(lc224_texts::previewMessage(1, 0, 7),
            u"1 produto(s) encontrados: 0 certo(s), 7 excecao(oes). Nada foi gravado ainda."_s);
  // A total of zero gets its own sentence instead of three zero counts.
  EXPECT_EQ(lc224_texts::previewMessage(0, 0, 0),
            u"Nenhum produto encontrado com os NCMs informados."_s);
}

TEST(Lc224Texts, ListWithImportedFile) {
  struct Case {
    const char* what;
    QString current;
    QByteArray content;
    std::optional<QString> result;
  };
  // Only the outer blanks of field and file are removed, and a single line break joins them when
  // the field has text. The malformed literal is split because "\xff71" would be read as one
  // longer hex escape. A blank file gives nullopt, which differs from an empty list.
  const Case cases[] = {
      {"appended after the trimmed field", u"2710"_s, "  8471\n8517  ", u"2710\n8471\n8517"_s},
      {"an empty field takes the file", u" \n "_s, "\t8471;8517\r\n", u"8471;8517"_s},
      {"the file unchanged inside", u""_s, "a, b\n\n c", u"a, b\n\n c"_s},
      {"malformed UTF-8 replaced", u""_s,
       "84\xff"
       "71",
       u"84\uFFFD71"_s},
      {"UTF-8 kept", u"x "_s, "Produ\xc3\xa7\xc3\xa3o", u"x\nProdução"_s},
      {"blanks only: nothing to import", u"2710 "_s, " \r\n\t", std::nullopt},
      {"empty: nothing to import", u"2710"_s, "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lc224_texts::listWithImportedFile(c.current, c.content), c.result) << c.what;
}
