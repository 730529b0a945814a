/*
 * Puts a section toggle, a filter dropdown and a cut text line into a ColumnWindow and checks what
 * they show and call back. The toggle and the dropdown report a press or a choice through a
 * callback, while the test plays the owner and hands them their next state with setExpanded or
 * setSelection. The text line is asked for its tooltip with hand-made events. The tip belongs to
 * the whole application, so each question starts by hiding the last one.
 */
#include <gtest/gtest.h>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>

#include <QTextDocument>
#include <QToolTip>
#include "app/features/common/view/product_filter_dropdown.h"
#include "app/features/products/view/collapsible_section_toggle.h"
#include "app/widgets/elided_text.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/theme.h"
#include "tests/gui/column_window.h"

using namespace Qt::StringLiterals;

TEST(CollapsibleSectionToggle, ShowsWhatAPressWouldDoAndRunsTheOperationOncePerPress) {
  ColumnWindow window;
  int runs = 0;
  auto* toggle = window.add(new CollapsibleSectionToggle(
      false, delmora::icon::tuneRounded.toString(), u"Filtros"_s, [&runs] { ++runs; }));
  window.show();
  delmora::DButton& button = toggle->button();
  EXPECT_EQ(button.label(), u"Mostrar Filtros"_s);
  EXPECT_EQ(button.iconName(), delmora::icon::tuneRounded);
  EXPECT_EQ(button.foreground(), AppDelmoraColors::light()->brand);

  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(button.loading());  // never busy: the next press runs again at once
  // The owner renders the toggle again with the section open.
  toggle->setExpanded(true);
  // Opening the section has to update the button in place. The checks below go on reading through
  // `button`, which would dangle if the toggle built a new one.
  EXPECT_EQ(&toggle->button(), &button);
  EXPECT_EQ(button.label(), u"Ocultar Filtros"_s);
  EXPECT_EQ(button.iconName(), delmora::icon::keyboardArrowUpRounded);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  toggle->setExpanded(false);
  EXPECT_EQ(button.label(), u"Mostrar Filtros"_s);
  EXPECT_EQ(button.iconName(), delmora::icon::tuneRounded);
}

namespace {

// Keeps order and repeated ids as given, so dropping a duplicate is left to the dropdown under
// test.
QList<ProductFilterOption> options(std::initializer_list<std::pair<QString, QString>> pairs) {
  QList<ProductFilterOption> list;
  for (const auto& [id, description] : pairs) list.append({id, description});
  return list;
}

// Asks for each label by its value, in the order of values(), so a repeated id that survived would
// show up here as an extra label.
QStringList labelsOf(const ProductFilterDropdown& dropdown) {
  QStringList labels;
  for (const QString& value : dropdown.values()) labels.append(dropdown.labelOf(value));
  return labels;
}

}  // namespace

// "all" comes first in every case and is also the fallback: with 99 selected and just 10 offered,
// "all" is shown. Of a repeated id the first description stays, so 10, 20, 10 gives "all", 10, 20
// and 10 reads Bebidas, not Outra. An empty description is kept as an empty label.
TEST(ProductFilterDropdown, OffersAllAndEachIdAndShowsTheSelectionOnlyWhenOffered) {
  const struct {
    const char* name;
    std::optional<QString> selected;
    QList<ProductFilterOption> options;
    QStringList values, labels;
    QString shown, shownLabel;
  } cases[] = {
      {"nothing selected",
       std::nullopt,
       options({{u"10"_s, u"Bebidas"_s}, {u"20"_s, u"Limpeza"_s}}),
       {u"all"_s, u"10"_s, u"20"_s},
       {u"Todos"_s, u"Bebidas"_s, u"Limpeza"_s},
       u"all"_s,
       u"Todos"_s},
      {"an offered id",
       u"20"_s,
       options({{u"10"_s, u"Bebidas"_s}, {u"20"_s, u"Limpeza"_s}}),
       {u"all"_s, u"10"_s, u"20"_s},
       {u"Todos"_s, u"Bebidas"_s, u"Limpeza"_s},
       u"20"_s,
       u"Limpeza"_s},
      {"an id the options lack",
       u"99"_s,
       options({{u"10"_s, u"Bebidas"_s}}),
       {u"all"_s, u"10"_s},
       {u"Todos"_s, u"Bebidas"_s},
       u"all"_s,
       u"Todos"_s},
      {"a repeated id",
       u"10"_s,
       options({{u"10"_s, u"Bebidas"_s}, {u"20"_s, u"Limpeza"_s}, {u"10"_s, u"Outra"_s}}),
       {u"all"_s, u"10"_s, u"20"_s},
       {u"Todos"_s, u"Bebidas"_s, u"Limpeza"_s},
       u"10"_s,
       u"Bebidas"_s},
      {"no options", u"10"_s, {}, {u"all"_s}, {u"Todos"_s}, u"all"_s, u"Todos"_s},
      {"a blank description",
       u"7"_s,
       options({{u"7"_s, QString()}}),
       {u"all"_s, u"7"_s},
       {u"Todos"_s, QString()},
       u"7"_s,
       QString()},
  };
  ColumnWindow window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No callback is given because this test reads the dropdown and chooses nothing.
    auto* dropdown =
        window.add(new ProductFilterDropdown(u"Grupo"_s, c.selected, c.options, nullptr));
    EXPECT_EQ(dropdown->values(), c.values);
    EXPECT_EQ(labelsOf(*dropdown), c.labels);
    EXPECT_EQ(dropdown->shownValue(), c.shown);
    // Ends the test on a null entry, since the next line reads through the pointer.
    ASSERT_NE(dropdown->dropdown()->current(), nullptr);
    EXPECT_EQ(dropdown->dropdown()->current()->label, c.shownLabel);
    EXPECT_EQ(dropdown->label()->label(), u"Grupo"_s);
  }
}

TEST(ProductFilterDropdown, ChoosingCallsBackWithTheValueAndNewOptionsAreShownInPlace) {
  ColumnWindow window;
  QStringList chosen;
  auto* dropdown = window.add(new ProductFilterDropdown(
      u"Secao"_s, std::nullopt, options({{u"1"_s, u"Frios"_s}, {u"2"_s, u"Padaria"_s}}),
      [&chosen](const QString& value) { chosen.append(value); }));
  window.show();
  // `row` counts the "all" entry as row 0, so pick(2) presses the second option. The rows are
  // looked up again after each opening, because setSelection may have changed them. A failed
  // ASSERT leaves just this lambda, not the test.
  const auto pick = [dropdown](int row) {
    dropdown->dropdown()->toggle();
    const auto rows = dropdown->dropdown()->panel()->findChildren<delmora::DropdownItemRow*>();
    ASSERT_GT(rows.size(), row);
    QTest::mouseClick(rows[row], Qt::LeftButton);
  };
  pick(2);
  pick(0);
  // Row 0 calls back although "all" is still the value shown: the first choice, "2", was not taken
  // over by the dropdown.
  EXPECT_EQ(chosen, (QStringList{u"2"_s, u"all"_s}));
  // The owner keeps the choice: the dropdown shows what it is given next.
  EXPECT_EQ(dropdown->shownValue(), u"all"_s);
  // The new id and the options that offer it arrive in one call. An id outside the options would
  // show "all" instead.
  dropdown->setSelection(u"3"_s, options({{u"3"_s, u"Acougue"_s}}));
  EXPECT_EQ(dropdown->values(), (QStringList{u"all"_s, u"3"_s}));
  EXPECT_EQ(dropdown->dropdown()->current()->label, u"Acougue"_s);
  pick(1);
  EXPECT_EQ(chosen.last(), u"3"_s);
}

// A cut line tells its whole text on hover; one that fits, or stands in a cell with a tooltip of
// its own, leaves the tooltip to others.
TEST(ElidedText, ShowsItsWholeTextAsTooltipOnlyWhileCutAndNotInsideATooltippedCell) {
  ColumnWindow window;
  const auto look = [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodySmall.font(), Qt::black};
  };
  auto* cut = window.add(new ElidedText(look));
  auto* whole = window.add(new ElidedText(look));
  auto* cell = window.add(new QWidget);
  cell->setToolTip(u"Celula"_s);
  cell->setMinimumHeight(20);
  // Its parent is the cell, not the column, so no layout sizes it and setGeometry below has to.
  auto* inCell = new ElidedText(look, cell);
  const QString date = u"05/03/2025 06:07"_s;
  // The text is the same in all three. What differs is the width, 40 or 400 pixels, and the parent
  // with a tooltip.
  for (ElidedText* text : {cut, whole, inCell}) text->setText(date);
  cut->setFixedWidth(40);
  whole->setFixedWidth(400);
  inCell->setGeometry(0, 0, 40, 20);
  window.show();
  const auto tipOf = [](ElidedText* text) {
    // A hidden tip fades out on a timer: wait until it is gone.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    // Sending the event directly skips the wait of a real hover. It carries the same point twice,
    // within the widget and on the screen.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), text->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(text, &help);
    if (!QToolTip::isVisible()) return QString();
    // As the tip draws it: its rich text read as characters.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
  };
  EXPECT_TRUE(cut->elided());
  EXPECT_EQ(tipOf(cut), date);
  EXPECT_FALSE(whole->elided());
  EXPECT_EQ(tipOf(whole), QString());
  // Rules out the date alone, since the cell's own tip may be showing at this point.
  EXPECT_NE(tipOf(inCell), date);
  // Keeps the tip from staying up after this test.
  QToolTip::hideText();
}
