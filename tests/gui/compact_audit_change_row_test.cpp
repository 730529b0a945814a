/*
 * An audit entry with only a new value, far too long for its row, is shown in a real window so
 * that the cut line can be compared with the full text in the tooltip.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "app/features/products/view/compact_audit_change_row.h"
#include "app/widgets/app_style.h"
#include "app/widgets/clamped_text.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shown_tool_tip.h"

using namespace Qt::StringLiterals;

TEST(CompactAuditChangeRow, ShowsTheChangeOnOneCutLineAndTheWholeOfItInTheTooltip) {
  AuditLogEntry entry;
  entry.fieldName = u"ncm"_s;
  // Nine characters thirty times make 270, too many for one line in a window 480 wide. The old
  // value stays unset and reads as "-".
  entry.newValue = u"19021900 "_s.repeated(30);
  ColumnWindow window;
  auto* row = window.add(new CompactAuditChangeRow(entry));
  window.show();
  EXPECT_EQ(row->labelText(), u"NCM"_s);
  EXPECT_EQ(row->changeText(), u"-  ->  "_s + entry.newValue);
  EXPECT_EQ(shownToolTip(*row).split(u'\n'),
            (QStringList{u"NCM"_s, u"Antes: -"_s, u"Depois: "_s + entry.newValue}));
  const QList<ClampedText*> texts = row->findChildren<ClampedText*>();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0]->width(), 190);
  const QStringList shown = texts[1]->shownLines();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].endsWith(u'\u2026')) << shown[0].toStdString();
  // Anywhere on the row the tooltip wakes up after 350 ms.
  AppStyle style;
  // The texts are asked as well as the row, since the pointer may rest on a child widget.
  for (const QWidget* part : {static_cast<QWidget*>(row), static_cast<QWidget*>(texts[0]),
                              static_cast<QWidget*>(texts[1])})
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, part), 350);
}
