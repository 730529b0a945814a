# Preferences, updates and the theme mode, without widgets.
tolvara_sources(core
  app_update_service.cpp
  initial_secrets.cpp
  theme_mode.cpp
  version_compare.cpp)
tolvara_sources(core_tests
  tests/app_update_service_test.cpp
  tests/theme_mode_test.cpp
  tests/version_compare_test.cpp)
