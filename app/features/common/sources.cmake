# What several screens share.
tolvara_sources(core
  health_rows_model.cpp
  branch_texts.cpp
  brivex_return_detail.cpp
  copy_text.cpp
  screen_model.h)
tolvara_sources(gui
  view/branch_cards.cpp
  view/branch_company_text.cpp
  view/company_dropdown_items.cpp
  view/product_filter_dropdown.cpp
  view/screen_page.cpp
  view/screen_view.h)
tolvara_sources(core_tests
  tests/branch_texts_test.cpp
  tests/brivex_return_detail_test.cpp
  tests/screen_lifetime_test.cpp)
