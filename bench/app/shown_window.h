#pragma once

#include <QSize>
#include <QWidget>
#include <utility>

// A themed top-level window of a fixed size holding one widget, shown offscreen as the app's
// frame holds a screen, and the event-loop work a change of its content causes, done at once so
// a benchmark can time the whole frame on the UI thread.
class ShownWindow {
 public:
  explicit ShownWindow(QSize size);

  // Puts `content` filling the window (the window owns it), shows the window and settles it;
  // false when the platform never exposed it.
  bool show(QWidget* content);

  // Runs `change` and then the layout and paint work it posts, as the user sees it.
  template <typename Change>
  void apply(Change&& change) {
    std::forward<Change>(change)();
    settle();
  }

  // The layout requests and the paint the event loop would still deliver.
  void settle();

  QWidget& window() { return m_window; }

 private:
  QWidget m_window;
};
