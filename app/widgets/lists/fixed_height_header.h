#pragma once

#include <QHeaderView>

// A column header whose height its owner sets. The view asks its header's size hint at every
// change of its columns; the plain header answers by shaping every title in the style's font, a
// cost per column for a height the owner's fixed one overrides anyway.
class FixedHeightHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit FixedHeightHeader(QWidget* parent = nullptr);

  // The owner's height once set (a minimum above 0), the titles' otherwise.
  QSize sizeHint() const override;
};
