/*
 * Remembers a label's heights at up to four widths. Any change in the label properties gathered in
 * the key empties the memory; otherwise `measure` runs only for an unknown width.
 */
#include "app/widgets/label_height_memo.h"

#include <algorithm>

int LabelHeightMemo::heightAt(const QLabel& label, int width,
                              const std::function<int(int)>& measure) {
  Key now{label.text(),   label.font(),      label.contentsMargins(), label.margin(),
          label.indent(), label.alignment(), label.textFormat(),      label.wordWrap()};
  if (!(now == m_key)) {
    m_key = std::move(now);
    // Emptied slots hold width -1, so no real width matches them.
    m_heights.fill({});
    m_next = 0;
  }
  const auto known = std::find_if(m_heights.begin(), m_heights.end(),
                                  [width](const Height& h) { return h.width == width; });
  if (known != m_heights.end()) return known->height;
  const int height = measure(width);
  m_heights[m_next] = {width, height};
  // The slots are reused in turn: a fifth width overwrites the first.
  m_next = (m_next + 1) % m_heights.size();
  return height;
}
