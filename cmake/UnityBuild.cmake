# The desktop app's targets compile their files in batches: one object for several files, so the
# Qt, QCoro and standard templates and inline bodies every file instantiates are compiled once
# per batch rather than once per file. A batch is small enough that the build still spreads over
# every core and a change recompiles a handful of files. Each file keeps its own names apart:
# two files of one target never define the same name at namespace scope, even a file-local one.
# A file with definitions of its own (fiscal_file_paths) is compiled alone, as CMake does for
# every source with its own compile definitions.
option(FISCAL_UNITY_BUILD "Compile the desktop app's files in batches" ON)

# fiscal_unity(<batch size> <target>...): targets this configuration leaves out are skipped.
function(fiscal_unity batch)
  if(NOT FISCAL_UNITY_BUILD)
    return()
  endif()
  foreach(target ${ARGN})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
      # A batch includes its files by their absolute paths, so `__FILE__` (in every test and in
      # Qt's log context) would name this checkout and no other clone could take the batch from
      # the compiler cache: the file names start at the checkout instead.
      target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
      # g++ takes a file a batch includes for a header, and warns of a coroutine frame or class
      # of that file holding a file-local type, as a header included in two files would define
      # it twice; the file is compiled once, in one batch.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endforeach()
endfunction()

# Called once every target exists, beside the precompiled headers.
function(fiscal_unity_builds)
  fiscal_unity(8 delmora_gallery tolvara_core tolvara_platform tolvara_gui tolvara_test_support
    tolvara_testhost_lib tolvara_app_bench)
  fiscal_unity(6 delmora_gallery_tests tolvara_core_tests tolvara_sped_tests tolvara_gui_tests
    tolvara_testhost_tests tolvara_shots tolvara_shell_shots)
endfunction()
