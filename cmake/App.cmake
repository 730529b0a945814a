# The desktop app's packages, its strict Qt defines and the rules its targets follow.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network Gui Widgets Svg)
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain 0.13 REQUIRED)
if(FISCAL_BUILD_TESTS OR FISCAL_BUILD_BENCH)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  # Qt Test without the absolute source and build folders it defines for QFINDTESTDATA, which
  # no test reads: with them in every test object's flags, a checkout elsewhere could take none
  # of those objects from the compiler cache, and test programs could not share headers.
  add_library(tolvara_qt_test INTERFACE)
  target_link_libraries(tolvara_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
  target_include_directories(tolvara_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(tolvara_qt_test INTERFACE QT_TESTLIB_LIB)
endif()

# Every app target links this: no implicit conversions between bytes and text, string builders,
# nothing deprecated up to the Qt we build with.
add_library(tolvara_strict INTERFACE)
target_compile_definitions(tolvara_strict INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_NO_JAVA_STYLE_ITERATORS
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  QT_STRICT_ITERATORS)
target_link_libraries(tolvara_strict INTERFACE fiscal_options)

# Fails the configure step when `target` reaches any of the forbidden targets through its links,
# direct or inherited: the app's layers only link downward.
function(tolvara_forbid_links target)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(links)
        foreach(link ${links})
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          list(APPEND pending ${link})
        endforeach()
      endif()
    endforeach()
  endwhile()
  foreach(forbidden ${ARGN})
    if(forbidden IN_LIST seen)
      message(FATAL_ERROR "${target} must not link ${forbidden}")
    endif()
  endforeach()
endfunction()

# App test executables: each test in its own process. The test main draws offscreen and fixes
# the time zone, locale and scale, and gives each process a fresh HOME and XDG folders. Every
# test of the desktop app carries the label `app` (`ctest -L app` runs them alone).
function(tolvara_add_tests target)
  add_dependencies(${target} gtest_qt_checks)
  fiscal_discover_tests(${target}
    PROPERTIES TIMEOUT 120 ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS app)
endfunction()
