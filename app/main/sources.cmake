# The root widget the executable shows.
tolvara_sources(gui
  app_root.cpp)
