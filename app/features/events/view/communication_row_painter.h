#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "app/features/events/view/event_row_painting.h"
#include "app/widgets/themed_widgets.h"

class CommunicationRows;
class QPainter;
class QTextDocument;
class QWidget;

// Lays out one timeline row at a width and paints it, without widgets: a bordered box in the
// surface colour holding its system's icon in a circle tinted by its status, the title in bold
// with the status chip at the right, the route and local time, the branch when it names one,
// and its detail, plain for a success and otherwise in a box tinted by its status under the box's
// heading, where it can be selected. Fonts and colours come from the theme at `context` when the
// painter is made.
class CommunicationRowPainter final {
 public:
  explicit CommunicationRowPainter(const QWidget* context);

  // The row's parts placed for one width, its box at the origin.
  struct Laid;
  std::shared_ptr<const Laid> lay(const CommunicationRows& rows, int row, int width) const;
  // The box's height, without the gap to the next row: laid out, or at `width` without laying the
  // row out (what lay() would give, at a fraction of its cost).
  static int height(const Laid& laid);
  int height(const CommunicationRows& rows, int row, int width) const;
  // The colour the row's status is drawn in (its circle, its chip).
  static QColor statusColor(const Laid& laid);
  // The detail of a box, which can be selected; none for a plain detail or none at all.
  std::optional<SelectableRowText> selectableText(const Laid& laid) const;

  // Paints the row, its box's detail left out when `withSelectable` is false (a label shows it).
  void paint(QPainter& painter, QPoint topLeft, const Laid& laid, bool withSelectable) const;

 private:
  // Walks the row's parts down at `width` and gives the box's height; places them in `laid`
  // when there is one.
  int walk(const CommunicationRows& rows, int row, int width, Laid* laid) const;

  const QWidget* m_context;
  TextLook m_title, m_chip, m_meta, m_branch, m_detail, m_boxHeading, m_boxText;
  LabelMeasure m_titleMeasure, m_metaMeasure, m_branchMeasure, m_detailMeasure, m_boxHeadingMeasure,
      m_boxTextMeasure;
  // A status chip's size by its text.
  mutable QHash<QString, QSize> m_chipSizes;
  BoxLook m_box;
};
