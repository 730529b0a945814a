# Run with -DWORK=<scratch dir>: plants one file per case in a tree of its own and runs
# CheckAppIncludes.cmake over it, so the include rules are seen refusing what they must and
# letting through what they must not refuse.
set(cases
  "refused|app/state/planted.cpp|app/features/settings/model/settings_screen_model.h"
  "refused|app/state/settings/planted.h|app/features/products/model/products_model.h"
  "refused|app/features/pricing/view/planted.cpp|app/features/products/view/product_table_row.h"
  "refused|app/features/dashboard/model/planted.h|app/features/branches/model/branches.h"
  "refused|app/features/common/view/planted.cpp|app/features/events/model/events_model.h"
  "allowed|app/features/pricing/view/planted.cpp|app/features/pricing/model/pricing_model.h"
  "allowed|app/features/pricing/view/planted.cpp|app/features/common/view/screen_page.h"
  "allowed|app/state/planted.cpp|app/state/settings/settings_form.h"
  "allowed|app/shell/planted.cpp|app/features/products/view/products_view.h")
set(failures "")
set(index 0)
# Trees of this run's own: two runs at once never plant into each other's.
string(RANDOM LENGTH 12 run)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 expected)
  list(GET fields 1 path)
  list(GET fields 2 included)
  math(EXPR index "${index} + 1")
  set(tree ${WORK}/include_rules_${run}_${index})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${path} "#include \"${included}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree}
                          -P ${CMAKE_CURRENT_LIST_DIR}/CheckAppIncludes.cmake
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  # The error text comes wrapped at spaces.
  string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
  string(FIND "${output}" "${path}: #include \"${included}\"" named)
  if(expected STREQUAL "refused" AND (result EQUAL 0 OR named EQUAL -1))
    list(APPEND failures "not refused: ${path} including ${included}")
  elseif(expected STREQUAL "allowed" AND NOT result EQUAL 0)
    list(APPEND failures "refused: ${path} including ${included}\n${output}")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
