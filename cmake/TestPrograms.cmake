# fiscal_needs_program(<target> <program>...): the target starts the programs when it runs, so
# they are built before it links. Its files compile meanwhile, which add_dependencies would hold
# back until the programs were linked.
# fiscal_file_paths(<source> <NAME="path">...): the paths a test reads (fixtures, programs) are
# defined for the one file that reads them, so the other objects' flags name no folder of this
# checkout and a checkout elsewhere takes them from the compiler cache. Called in the folder
# whose target compiles the file.
function(fiscal_file_paths source)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

function(fiscal_needs_program target)
  foreach(program ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
  endforeach()
endfunction()

# fiscal_discover_tests(<target> [gtest_discover_tests options]): every test of a GoogleTest
# program a CTest test of its own. The list is asked of the program when CTest runs, not when it
# links, and may take a minute: a listing is a whole start of the program, which a busy machine
# or a sanitizer build can slow past GoogleTest's 5 s default, and a listing that times out
# fails the build or the run it is part of.
function(fiscal_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()

# A sanitizer build runs the code some three times slower: the longest tests, which draw
# pictures for minutes, get a time-out that much longer there (FISCAL_TEST_TIMEOUT_FACTOR).
if(FISCAL_SANITIZE)
  set(FISCAL_TEST_TIMEOUT_FACTOR 3)
else()
  set(FISCAL_TEST_TIMEOUT_FACTOR 1)
endif()
