#pragma once

#include <QWidget>

#include "app/features/common/screen_model.h"
#include "app/helpers/coalesced_call.h"

// A screen of the home window. It is built once per visit, makes its widgets once and renders
// them in place from what it shows; it never rebuilds itself, so focus, scroll positions, open
// drop-downs and busy buttons survive. A change of what it shows only schedules a render:
// however many changes arrive in one turn of the event loop, the screen renders once, after
// them, never inside the change itself.
class ScreenView : public QWidget {
  Q_OBJECT
 public:
  explicit ScreenView(QWidget* parent = nullptr)
      : QWidget(parent), m_render(this, [this] {
          render();
          emit rendered();
        }) {}
  // Replies still on their way find the screen gone: its models are left before they go.
  ~ScreenView() override {
    for (ScreenModel* model : findChildren<ScreenModel*>()) model->markLeft();
  }

  void scheduleRender() { m_render.request(); }
  // Schedules a render on every `signal` of `source`.
  template <class Source, class Signal>
  void renderOn(const Source* source, Signal signal) {
    connect(source, signal, this, &ScreenView::scheduleRender);
  }

 signals:
  void rendered();

 protected:
  // Reads what the screen shows and sets its widgets; starts no request.
  virtual void render() = 0;

 private:
  CoalescedCall m_render;
};
