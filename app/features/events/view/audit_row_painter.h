#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <memory>

#include "app/features/events/model/audit_log_rows.h"
#include "app/features/events/view/event_row_painting.h"
#include "app/widgets/themed_widgets.h"

class QPainter;
class QTextDocument;
class QWidget;

// Lays out one audit row at a width and paints it, without widgets: a bordered box in the
// surface colour holding the history icon in the brand's colour, the title in bold and under it
// the time, the branch in bold, the product on at most two lines, the codes, the pills of the
// value before and after with an arrow between them (wrapping when short of room), and the
// details, which can be selected. Fonts and colours come from the theme at `context` when the
// painter is made.
class AuditRowPainter final {
 public:
  explicit AuditRowPainter(const QWidget* context);

  // The row's parts placed for one width, its box at the origin.
  struct Laid;
  std::shared_ptr<const Laid> lay(const AuditLogRows& rows, int row, int width) const;
  // The box's height, without the gap to the next row: laid out, or at `width` without laying the
  // row out (what lay() would give, at a fraction of its cost).
  static int height(const Laid& laid);
  int height(const AuditLogRows& rows, int row, int width) const;
  // The details, which can be selected; none without details.
  std::optional<SelectableRowText> selectableText(const Laid& laid) const;

  // Paints the row, its details left out when `withSelectable` is false (a label shows them).
  void paint(QPainter& painter, QPoint topLeft, const Laid& laid, bool withSelectable) const;

 private:
  // Walks the row's parts down at `width` and gives the box's height; places them in `laid`
  // when there is one.
  int walk(const AuditRowTexts& texts, int width, Laid* laid) const;

  TextLook m_bold, m_plain, m_muted, m_pill;
  LabelMeasure m_boldMeasure, m_plainMeasure, m_mutedMeasure, m_pillMeasure;
  BoxLook m_box;
  QColor m_icon, m_arrow, m_pillFill, m_pillBorder;
};
