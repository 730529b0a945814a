#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/theme/delmora_theme.h"

class QPainter;
class QWidget;
class ShapedTexts;
namespace delmora {
struct Theme;
}

// What the lists' cells are drawn with: texts cut to their cell, chips, tick boxes and switches
// painted straight onto the view, so a row costs no widget.

// The opaque colour `above` (with its alpha) gives laid over `below`, so a row band can be
// filled in one go.
QColor colorOver(const QColor& below, const QColor& above);

// Fills `rect` with `color` a band of rows at a time. The raster engine hands a fill of many rows
// in a translucent colour to its threads, whose waking costs far more than a line a pixel wide;
// a band is too few rows for that. The pixels are those of one fill.
void fillInBands(QPainter& painter, const QRect& rect, const QColor& color);
// Runs `paint` once per band of rows of `rect`, clipped to it, for a small shape whose
// antialiased edges would make it such a fill; what is drawn outside `rect` is lost.
void paintInBands(QPainter& painter, const QRect& rect, const std::function<void()>& paint);
// Runs `paint` as a widget standing at `rect` would paint itself: the painter moved to its
// corner, clipped to it and holding only the hints a widget's own painter starts with, so a
// delegate drawing what widgets drew before lays the same pixels.
void paintAsWidget(QPainter& painter, const QRect& rect, const std::function<void()>& paint);

// A line a pixel wide along each edge of `rect`, each pixel filled once, as a frame.
void paintFrame(QPainter& painter, const QRect& rect, const QColor& color);

// `text` on one line, its breaks shown as blanks, as a single-line drawing shows it.
QString onOneLine(QString text);

// Draws `text` on one line inside `box` in the painter's font and pen, ending in an ellipsis when
// it is wider; true when it was cut.
bool paintElidedText(QPainter& painter, const QRect& box, const QString& text,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
bool textIsElided(const QFont& font, const QString& text, int width);

// The lines `text` takes wrapped at word boundaries to `width`, at most `maxLines`, the last cut
// with an ellipsis when more is left.
QStringList wrappedLines(const QFont& font, int width, const QString& text, int maxLines);

// Draws `text` wrapped at word boundaries in the painter's font and pen, at most `maxLines`
// lines from the top of `box`, the last cut with an ellipsis when more is left; returns the
// lines drawn. With no painter it only counts them, for a row's or tile's height.
int paintWrappedText(QPainter* painter, const QFont& font, const QRect& box, const QString& text,
                     int maxLines);

// A rounded chip: an optional bundled icon and one line of text cut to the room it gets.
struct ChipLook {
  QFont font;
  QColor fill, border, text, iconColor;
  QString icon;  // none without a name
  int iconPx = 12;
  int padX = 6, padY = 2, gap = 4;
  qreal radius = 6;
};
// The chip's natural size, no wider than `maxWidth`. A list's delegate passes its shaped texts,
// so a chip drawn again is not shaped again.
QSize chipSize(const ChipLook& look, const QString& text, int maxWidth = (1 << 24) - 1,
               ShapedTexts* texts = nullptr);
void paintChip(QPainter& painter, const QRect& box, const ChipLook& look, const QString& text,
               ShapedTexts* texts = nullptr);

// Where a tick box of the style in force at `widget` stands in `cell`, at its start (after
// `inset`) or centred.
QRect tickBoxRect(const QRect& cell, const QWidget* widget, bool centred, int inset = 0);
void paintTickBox(QPainter& painter, const QRect& box, Qt::CheckState state, bool enabled,
                  const QWidget* widget);

// The design system's switch track: the room it takes and its painting, on or off, enabled or
// not, in the colours of `theme`.
inline constexpr QSize kSwitchTrackSize{46, 26};
QRect switchTrackRect(const QRect& cell, int inset = 0);
void paintSwitchTrack(QPainter& painter, const QRect& track, bool on, bool enabled,
                      const delmora::Theme& theme);
