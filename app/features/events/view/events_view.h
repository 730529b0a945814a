#pragma once

#include "app/features/common/view/screen_view.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;
class EventsModel;
class EventsPage;

// The events screen: what the monitor recorded of its exchanges with the ERP, its history
// database and Brivex, and the products' change history, for every branch or one. Built once per
// visit; its model leaves with it.
class EventsView final : public ScreenView {
  Q_OBJECT
 public:
  EventsView(AppContext& context, const BranchDirectory& branches,
             StartBrivexActivity startBrivexActivity, FinishBrivexActivity finishBrivexActivity,
             QWidget* parent = nullptr);

  EventsModel& model() const { return *m_model; }
  EventsPage& page() const { return *m_page; }

 protected:
  void render() override;

 private:
  AppContext& m_context;
  EventsModel* m_model;
  EventsPage* m_page;
};
