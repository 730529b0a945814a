# The pricing screen: its model in the core, its widgets in the GUI.
tolvara_sources(core
  model/pricing_grid_model.cpp
  model/pricing_model.cpp
  model/pricing_model_actions.cpp
  model/pricing_price_return.cpp
  model/pricing_requests.cpp
  model/pricing_texts.cpp)
tolvara_sources(gui
  view/pricing_grid_delegates.cpp
  view/pricing_header_parts.cpp
  view/pricing_returns_grid.cpp
  view/pricing_toolbar.cpp
  view/pricing_view.cpp)
tolvara_sources(core_tests
  model/tests/pricing_model_flows_test.cpp
  model/tests/pricing_readers_test.cpp
  model/tests/pricing_requests_test.cpp)
