# GoogleTest files never use Qt's test checks (RefuseQtChecksInGTests.cmake says why): refused
# when configuring, and at each build after one of the scanned files changed, before any test
# executable is linked.
block(PROPAGATE refuse_sources)
  set(ROOT ${PROJECT_SOURCE_DIR})
  include(${CMAKE_CURRENT_LIST_DIR}/RefuseQtChecksInGTests.cmake)
endblock()
set(stamp ${CMAKE_BINARY_DIR}/gtest_qt_checks.stamp)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
          -P ${CMAKE_CURRENT_LIST_DIR}/RefuseQtChecksInGTests.cmake
  DEPENDS ${refuse_sources} ${CMAKE_CURRENT_LIST_DIR}/RefuseQtChecksInGTests.cmake
  COMMENT "Refusing Qt's test checks in GoogleTest files"
  VERBATIM)
add_custom_target(gtest_qt_checks ALL DEPENDS ${stamp})
unset(stamp)
unset(refuse_sources)
