# The interfaces flows reach the outside through, the desktop's own keyring, preferences and
# installers, and the window's platform glue.
tolvara_sources(core
  picked_file_read.cpp)
tolvara_sources(platform
  linux/detached_process_launcher.cpp
  linux/file_wait.cpp
  linux/keyring_secret_protector.cpp
  linux/posix_install_script.cpp
  linux/posix_update_installer.cpp
  linux/settings_preferences.cpp
  windows/powershell_update_installer.cpp)
tolvara_sources(gui
  gui/desktop_platform.cpp
  gui/window_ui.cpp)
tolvara_sources(core_tests
  linux/tests/posix_update_installer_test.cpp
  linux/tests/settings_preferences_failure_test.cpp
  linux/tests/settings_preferences_test.cpp
  tests/picked_file_read_test.cpp
  windows/tests/powershell_update_installer_test.cpp)
