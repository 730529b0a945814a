/*
 * Walks a window's accessible tree depth first, gathering each valid node's name and the path of
 * each node it refuses to read.
 */
#include "tests/gui/screen_reader.h"

#include <QAccessible>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A tree deeper than this holds a node that lists itself among its descendants.
constexpr int kDeepest = 64;

void read(QAccessibleInterface* face, const QString& path, int depth, AccessibleTreeRead& found) {
  if (!face) return;
  // The window is depth 0, so a node at depth 65 is listed as invalid and not entered, which ends
  // a cycle.
  if (!face->isValid() || depth > kDeepest) {
    found.invalid << path;
    return;
  }
  found.names << face->text(QAccessible::Name);
  // The answers from here to the rectangle are dropped: the calls only make the interface compute
  // them.
  face->text(QAccessible::Description);
  face->role();
  face->state();
  face->rect();
  const int children = face->childCount();
  for (int i = 0; i < children; ++i)
    read(face->child(i), path + u'/' + QString::number(i), depth + 1, found);
}

}  // namespace

AccessibleTreeRead readAccessibleTree(QWidget& window) {
  AccessibleTreeRead found;
  read(QAccessible::queryAccessibleInterface(&window), u"window"_s, 0, found);
  return found;
}
