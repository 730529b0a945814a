/*
 * Checks how a return status becomes a word and a colour, and how ProductTaxLabel combines that
 * with a tax value in its text, tooltip, tint and size. The free functions are tested first with
 * raw status strings in both themes. The label tests then cover what the label adds: it trims the
 * status, turns a blank one into no_return and shows a dash for a blank value. The last tests
 * replace content on an existing label and check the two-line limit and the measured heights.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "app/features/products/view/product_tax_label.h"
#include "app/features/products/view/return_topic_status.h"
#include "gallery/src/icons/icon_names.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shown_tool_tip.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;

namespace {

// Returns a reference rather than a copy, so it relies on the palette object outliving the
// caller's use of it.
const AppDelmoraColors& paletteFor(Brightness brightness) {
  return brightness == Brightness::Dark ? *AppDelmoraColors::dark() : *AppDelmoraColors::light();
}

// The name and icon are fixed, which is why the expected texts and tooltips below start with
// "ICMS: ".
ProductTaxLabel* taxLabel(ColumnWindow& window, const QString& value, const QString& status) {
  return window.add(
      new ProductTaxLabel(u"ICMS"_s, value, status, delmora::icon::receiptLong.toString()));
}

}  // namespace

TEST(ReturnTopicStatus, EachStatusHasItsWordAndItsColourInEachTheme) {
  // Colours are written as 0xRRGGBB; QColor built from a QRgb ignores the alpha byte and is
  // opaque, so leaving it out does no harm.
  const struct {
    QString status, label;
    QRgb light, dark;
  } cases[] = {
      {u"corrected"_s, u"Corrigido"_s, 0x087A3B, 0x3DDC84},
      {u"checked"_s, u"Conferido"_s, 0x087A3B, 0x3DDC84},
      {u"received"_s, u"Sem divergencia"_s, 0x087A3B, 0x3DDC84},
      {u"attention"_s, u"Atenção"_s, 0xB45309, 0xFBBF24},
      {u"no_return"_s, u"Sem retorno"_s, 0x92400E, 0xF59E0B},
      // Matched exactly: another case, surrounding blanks or an unknown word is no status.
      {u"CHECKED"_s, u"Indefinido"_s, 0x475569, 0xCBD5E1},
      {u" received"_s, u"Indefinido"_s, 0x475569, 0xCBD5E1},
      {u"pending"_s, u"Indefinido"_s, 0x475569, 0xCBD5E1},
      {QString(), u"Indefinido"_s, 0x475569, 0xCBD5E1},
  };
  // The words must stay the same in both themes while the colours change, so one table serves both
  // passes.
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    ColumnWindow window(AppDelmoraTheme::forBrightness(brightness));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.status.toStdString());
      EXPECT_EQ(returnTopicStatusLabel(c.status), c.label);
      // The widget argument is how the function learns the theme, so the window has to be built
      // with the brightness under test.
      EXPECT_EQ(returnTopicStatusColor(c.status, &window.widget),
                QColor(brightness == Brightness::Dark ? c.dark : c.light));
    }
  }
}

// Unlike the free functions, which match the string as given, the label cleans the status first: "
// corrected " resolves to corrected, and blanks resolve to no_return instead of reading as
// Indefinido. An unknown word such as pending is kept as the status, and only its wording and tint
// fall back to the undefined ones.
TEST(ProductTaxLabel, ABlankStatusReadsAsNoReturnAndAnUnknownOneAsUndefined) {
  const struct {
    QString value, status, resolved, tooltip;
    QRgb tint;
    // True on the rows that resolve to no_return, where the text itself takes the warning colour
    // and not just the tint.
    bool warningText;
  } cases[] = {
      {u"00 - Tributada"_s, QString(), u"no_return"_s,
       u"ICMS: Sem retorno\nCadastro atual: 00 - Tributada"_s, 0x92400E, true},
      {u"00 - Tributada"_s, u"   "_s, u"no_return"_s,
       u"ICMS: Sem retorno\nCadastro atual: 00 - Tributada"_s, 0x92400E, true},
      {u"  "_s, u" corrected "_s, u"corrected"_s, u"ICMS: Corrigido\nCadastro atual: -"_s, 0x087A3B,
       false},
      {QString(), u"pending"_s, u"pending"_s, u"ICMS: Indefinido\nCadastro atual: -"_s, 0x475569,
       false},
  };
  // The window is shared by the rows, so labels add up in it; the checks use only the label added
  // in the current pass.
  ColumnWindow window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status.toStdString());
    ProductTaxLabel* label = taxLabel(window, c.value, c.status);
    EXPECT_EQ(label->status(), c.resolved);
    EXPECT_EQ(shownToolTip(*label), c.tooltip);
    EXPECT_EQ(label->color(), QColor(c.tint));
    EXPECT_EQ(label->textColor(), c.warningText ? AppDelmoraColors::light()->warning
                                                : AppDelmoraColors::light()->textPrimary);
    // The dash replaces a value that is empty once trimmed, so two blanks give "ICMS: -", matching
    // the dash in the tooltip.
    EXPECT_EQ(label->text(), u"ICMS: "_s + (c.value.trimmed().isEmpty() ? u"-"_s : c.value));
  }
}

TEST(ProductTaxLabel, NewContentIsDrawnInPlaceWithTheDarkColours) {
  ColumnWindow window(AppDelmoraTheme::forBrightness(Brightness::Dark));
  ProductTaxLabel* label = taxLabel(window, QString(), QString());
  window.show();
  EXPECT_EQ(label->color(), QColor(0xF59E0B));
  EXPECT_EQ(label->textColor(), paletteFor(Brightness::Dark).warning);
  // Moves the same label from no_return to attention. Tooltip, tint and text colour must all
  // follow, and the text goes back to the primary colour because attention changes only the tint.
  label->setContent(u"060"_s, u"attention"_s);
  EXPECT_EQ(shownToolTip(*label), u"ICMS: Atenção\nCadastro atual: 060"_s);
  EXPECT_EQ(label->color(), QColor(0xFBBF24));
  EXPECT_EQ(label->textColor(), paletteFor(Brightness::Dark).textPrimary);
}

TEST(ProductTaxLabel, ALongValueTakesTwoLinesAtMostInAChipAtMost360Wide) {
  ColumnWindow window;
  const QString value =
      u"Tributada integralmente com cobranca do ICMS por substituicao "_s
      u"tributaria em operacoes internas e interestaduais de revenda"_s;
  ProductTaxLabel* label = taxLabel(window, value, u"checked"_s);
  window.show();
  // The text is far wider than the limit on one line, so the hint sits exactly at the 360 cap.
  EXPECT_EQ(label->sizeHint().width(), 360);
  EXPECT_LE(label->width(), 360);
  const QStringList lines = label->linesAt(200);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(u"ICMS: Tributada"_s));
  // U+2026 is the ellipsis: what does not fit in the second line is cut and marked there.
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
  // Both widths reach the two-line limit, so narrowing the chip from 360 to 120 adds no height.
  EXPECT_EQ(label->heightForWidth(360), label->heightForWidth(120));
  // A short value fits one line and a narrower chip.
  ProductTaxLabel* shortLabel = taxLabel(window, u"060"_s, u"checked"_s);
  EXPECT_EQ(shortLabel->linesAt(200), QStringList{u"ICMS: 060"_s});
  EXPECT_LT(shortLabel->sizeHint().width(), 200);
  EXPECT_LT(shortLabel->heightForWidth(200), label->heightForWidth(200));
}

TEST(ProductTaxLabel, ANewValueIsMeasuredAnewAtAWidthAlreadyAskedFor) {
  ColumnWindow window;
  ProductTaxLabel* label = taxLabel(window, u"060"_s, u"checked"_s);
  window.show();
  // Asking at width 200 before the content changes matters: a height remembered for that width
  // would be returned again below unless setContent discards it.
  const int oneLine = label->heightForWidth(200);
  label->setContent(u"Tributada integralmente com cobranca do ICMS por substituicao"_s,
                    u"checked"_s);
  EXPECT_GT(label->heightForWidth(200), oneLine);
  EXPECT_EQ(label->linesAt(200).size(), 2);
  // Goes back from two lines to one, so an outdated taller height would show too. The status
  // differs from the first time, yet the height must match, as it depends on the text.
  label->setContent(u"060"_s, u"attention"_s);
  EXPECT_EQ(label->heightForWidth(200), oneLine);
}
