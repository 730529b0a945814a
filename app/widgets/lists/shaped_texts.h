#pragma once

#include <QCache>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

// The texts a list draws on every frame, shaped once. Shaping a text (finding its glyphs and
// their places) is most of what painting a row of cells costs, and a list's texts repeat from
// frame to frame, reply to reply and page to page (statuses, branches, the same rows scrolled
// past). Each delegate keeps the last few thousand of its cells' texts, laid out for the width
// they were cut to; the font and the width are part of every key, so another theme's type or a
// resized column shapes afresh. Texts are plain, never markup.
class ShapedTexts {
 public:
  explicit ShapedTexts(int capacity = 4096);

  // `text` on one line inside `box` in the painter's font and pen, aligned as asked and ending
  // in an ellipsis when it is wider; true when it was cut.
  bool drawElided(QPainter& painter, const QRect& box, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
  // `text` wrapped at word boundaries, at most `maxLines` lines from the top of `box`, the last
  // cut with an ellipsis when more is left; returns the lines. No painter only counts them.
  int drawWrapped(QPainter* painter, const QFont& font, const QRect& box, const QString& text,
                  int maxLines);
  // The advance of `text` in `font`, as QFontMetrics gives it.
  int width(const QFont& font, const QString& text);
  bool isElided(const QFont& font, const QString& text, int width);

 private:
  struct Key {
    QString text, font;
    int width = 0, lines = 0;
    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.font, key.width, key.lines);
    }
  };
  struct Line {
    QStaticText shaped;
    bool cut = false;
  };

  // The font's key, written out only when the font is not the last one asked: a cell asks for
  // it with every text it draws.
  const QString& keyOf(const QFont& font);
  const Line& line(const QFont& font, const QString& text, int width);
  const QList<QStaticText>& lines(const QFont& font, const QString& text, int width, int maxLines);

  QCache<Key, Line> m_lines;
  QCache<Key, QList<QStaticText>> m_wrapped;
  QCache<Key, int> m_widths;
  QFont m_lastFont;
  QString m_lastKey;
};
