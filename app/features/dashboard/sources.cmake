# The dashboard screen: its model in the core, its widgets in the GUI.
tolvara_sources(core
  model/dashboard_figures.cpp
  model/lock_panel_text.cpp)
tolvara_sources(gui
  view/branch_diagnostic_panel.cpp
  view/branch_diagnostic_tile_delegate.cpp
  view/branch_health_panel.cpp
  view/branch_status_card_delegate.cpp
  view/dashboard_banners.cpp
  view/dashboard_cards.cpp
  view/dashboard_view.cpp)
tolvara_sources(core_tests
  model/tests/dashboard_figures_test.cpp)
