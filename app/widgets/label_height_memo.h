#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <array>
#include <functional>

// The heights a word-wrapped label measured, by width, kept while what decides them (the text,
// the font, the margins, the alignment) stays the same. A layout pass asks a wrapped text's height
// at the same few widths many times over, and the label lays its text out anew for each.
class LabelHeightMemo {
 public:
  // The height of `label` at `width`, from `measure` when not known yet.
  int heightAt(const QLabel& label, int width, const std::function<int(int)>& measure);

 private:
  struct Key {
    QString text;
    QFont font;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    Qt::TextFormat format = Qt::AutoText;
    bool wrap = false;
    bool operator==(const Key&) const = default;
  };
  struct Height {
    int width = -1;
    int height = 0;
  };

  Key m_key;
  std::array<Height, 4> m_heights{};
  std::size_t m_next = 0;
};
