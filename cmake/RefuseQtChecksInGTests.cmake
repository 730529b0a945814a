# Run with -DROOT=<source dir> [-DSTAMP=<file>], or included with ROOT set: fails when a
# GoogleTest file uses Qt's test checks. QVERIFY, QCOMPARE and the QTRY_ family only record a
# failure for QTestLib and return from the function, so inside a GoogleTest body a check that
# never holds still lets the test pass.

# When configuring, a file added later makes the next build configure again.
set(refuse_glob LIST_DIRECTORIES false)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  list(APPEND refuse_glob CONFIGURE_DEPENDS)
endif()
file(GLOB_RECURSE refuse_sources ${refuse_glob}
  ${ROOT}/app/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.hpp
  ${ROOT}/gallery/*.cpp ${ROOT}/gallery/*.h ${ROOT}/gallery/*.hpp
  ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.hpp)
set(refuse_qt_check "(^|[^A-Za-z0-9_])(QTRY_[A-Z0-9_]*|QCOMPARE(_[A-Z]+)?|QVERIFY[A-Z0-9_]*|QFAIL)[ \t]*\\(")
set(refuse_gtest "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(|gtest/gtest[.]h")
set(refuse_failures "")
foreach(source ${refuse_sources})
  # The cheap look first; the lines are numbered only in the rare file that needs it.
  file(STRINGS ${source} checks REGEX "${refuse_qt_check}")
  if(NOT checks)
    continue()
  endif()
  file(STRINGS ${source} gtest_lines REGEX "${refuse_gtest}" LIMIT_COUNT 1)
  if(NOT gtest_lines)
    continue()
  endif()
  # Brackets, backslashes and semicolons would split or join CMake list items: they stand
  # aside while the text is cut into lines.
  file(READ ${source} text)
  string(REPLACE "\\" "@backslash@" text "${text}")
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  file(RELATIVE_PATH shown ${ROOT} ${source})
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${refuse_qt_check}")
      string(STRIP "${line}" line)
      string(REPLACE "@backslash@" "\\" line "${line}")
      string(REPLACE "@semicolon@" ";" line "${line}")
      string(REPLACE "@open@" "[" line "${line}")
      string(REPLACE "@close@" "]" line "${line}")
      string(APPEND refuse_failures "  ${shown}:${number}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(refuse_failures)
  message(FATAL_ERROR
    "Qt's test checks in GoogleTest files: they return from the test body without failing it.\n"
    "${refuse_failures}"
    "Wait with ASSERT_TRUE(QTest::qWaitFor([&] { return ...; }, ms)) and check with EXPECT_* or "
    "ASSERT_* instead.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
