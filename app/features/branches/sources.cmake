# The branches screen: its widgets only, over the state's branches.
tolvara_sources(gui
  view/branches_view.cpp)
