# The app's palette and theme over the design system.
tolvara_sources(gui
  delmora_palette.cpp
  delmora_theme.cpp
  tone_colors.cpp)
