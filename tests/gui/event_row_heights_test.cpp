#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QListView>
#include <QTextDocument>
#include <cmath>

#include "app/features/events/model/audit_log_rows.h"
#include "app/features/events/model/communication_rows.h"
#include "app/features/events/view/audit_row_painter.h"
#include "app/features/events/view/communication_row_painter.h"
#include "app/features/events/view/event_row_painting.h"
#include "gallery/src/theme/theme.h"
#include "tests/gui/column_window.h"

// The events screen's lists are laid out by their rows' heights worked out without laying the
// rows out (texts measured by their characters' advances, shaped only where they might not fit),
// and each row is painted laid out: the two must agree for every text at every width, or rows
// overlap or leave gaps, and the page is not as high as its rows.

using namespace Qt::StringLiterals;

namespace {

// Texts of every kind a reply may hold: short and long, breaking between words or not at all,
// with tabs, line feeds (a last one, an empty or blank line), characters outside Latin-1 and
// characters the theme's fonts have not.
const QString kTexts[] = {
    u"OK"_s,
    u"Retorno aplicado no cadastro"_s,
    u"Retorno aplicado no cadastro do produto pela rotina da noite, com a aliquota e o CST "
    u"informados pela Brivex, conferido pelo operador"_s,
    u"x"_s.repeated(160),
    u"coluna\tseguinte\tdepois"_s,
    u"sac_alq: 18\n  SVC_CST : 060\nsss_csosn:102"_s,
    u"linha\n"_s,
    u"um\n\n   \ntres"_s,
    u"Ação conferida — “aspas” e número º"_s,
    u"中文的说明 😀 ✓"_s,
};

// Widths about a text's own: just short of it, just at it and a little past it, where a short
// cut that guessed wrong would put the text on one line or two.
QList<int> widthsAbout(const QFont& font, const QString& text) {
  const int across = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
  QList<int> widths{40, 180, 420, 900, 1500};
  for (const int around : {-2, -1, 0, 1, 2, 8}) widths << std::max(1, across + around);
  return widths;
}

// A row's widths, every few pixels: its texts stand in it at each offset from its edges.
QList<int> rowWidths() {
  QList<int> widths;
  for (int width = 40; width <= 1600; width += 23) widths << width;
  return widths;
}

class EventRowHeights : public ::testing::Test {
 protected:
  void SetUp() override { context = window.showWith(new QListView, QSize(400, 300)); }

  ThemedWindow window;
  QListView* context = nullptr;
};

}  // namespace

TEST_F(EventRowHeights, ALabelsHeightIsTheSameMeasuredOrLaidOut) {
  const delmora::Theme& theme = delmora::Theme::of(context);
  for (const QFont& font : {theme.text.bodySmall.font(), theme.text.bodyMedium.font(700)}) {
    const LabelMeasure measure(font);
    for (const QString& text : kTexts) {
      SCOPED_TRACE(text.toStdString());
      EXPECT_EQ(measure.lineLabelHeight(text), lineLabelSize(font, text).height());
      for (const int width : widthsAbout(font, text)) {
        SCOPED_TRACE(width);
        EXPECT_EQ(measure.labelHeight(text, width), wrappedLabelHeight(font, width, text));
        EXPECT_EQ(measure.documentHeight(text, width, plainLabelDocument),
                  documentLabelHeight(*plainLabelDocument(text, font, width)));
      }
    }
  }
}

TEST_F(EventRowHeights, ARowsHeightIsTheSameMeasuredOrLaidOut) {
  QList<AuditLogEntry> entries;
  QList<CommunicationEvent> events;
  for (const QString& text : kTexts) {
    AuditLogEntry entry;
    entry.branchName = text;
    entry.productDescription = text;
    entry.oldValue = text;
    entry.newValue = u"60"_s;
    entry.details = text;
    entries << entry;
    entry.oldValue.clear();
    entry.newValue = text;
    entry.ean = text;
    entry.details.clear();
    entries << entry;
    // In its box under a heading, and plain.
    for (const char* status : {"FAILED", "success"}) {
      CommunicationEvent event;
      event.system = u"Brivex API"_s;
      event.direction = text;
      event.status = QString::fromLatin1(status);
      event.title = text;
      event.detail = text;
      event.branchName = text;
      events << event;
    }
  }
  AuditLogRows audit;
  audit.setEntries(entries);
  const AuditRowPainter auditPainter(context);
  for (int row = 0; row < audit.rowCount(); ++row)
    for (const int width : rowWidths()) {
      SCOPED_TRACE(audit.texts(row).branch.toStdString() + " at " + std::to_string(width));
      EXPECT_EQ(auditPainter.height(audit, row, width),
                AuditRowPainter::height(*auditPainter.lay(audit, row, width)));
    }
  const CommunicationRowPainter timelinePainter(context);
  for (qsizetype from = 0; from < events.size(); from += CommunicationRows::kShownRows) {
    CommunicationRows timeline;
    timeline.setEvents(events.mid(from));
    for (int row = 0; row < timeline.rowCount(); ++row)
      for (const int width : rowWidths()) {
        SCOPED_TRACE(timeline.event(row).detail.toStdString() + " at " + std::to_string(width));
        EXPECT_EQ(timelinePainter.height(timeline, row, width),
                  CommunicationRowPainter::height(*timelinePainter.lay(timeline, row, width)));
      }
  }
}
