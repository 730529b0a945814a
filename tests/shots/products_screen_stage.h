#pragma once

#include <QSize>
#include <QWidget>
#include <memory>

#include "app/features/products/view/products_view.h"
#include "app/state/integration_monitor_state.h"
#include "gallery/src/theme/theme.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

// The products screen as a picture takes it: a fresh state over the catalogue of 120 products,
// logged in, the clock frozen, and the screen shown in a window of `size` (dense when asked)
// that stands for the whole screen. The screen has been shown; its loads may still run.
struct ProductsScreenStage {
  ProductsScreenStage(delmora::Brightness brightness, QSize size, bool dense);
  ~ProductsScreenStage();

  TestApp app;
  FakeSecretProtector protector;
  std::unique_ptr<IntegrationMonitorState> monitor;
  std::unique_ptr<QWidget> window;
  ProductsView* view = nullptr;
};
