# Warnings and sanitizers shared by every target of the project.
add_library(fiscal_options INTERFACE)
target_compile_options(fiscal_options INTERFACE -Wall -Wextra)

# g++ 12 at -O2 reports -Wrestrict inside libstdc++ for plain string concatenation (a known
# false positive of that release); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(fiscal_options INTERFACE -Wno-restrict)
endif()

if(FISCAL_SANITIZE)
  target_compile_options(fiscal_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(fiscal_options INTERFACE -fsanitize=address,undefined)
  # clang 14 cannot emit the function-type check's prologue data for coroutine resume parts
  # ("Cannot represent a difference across sections"); the rest of UBSan stays on.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(fiscal_options INTERFACE -fno-sanitize=function)
  endif()
endif()

# Coverage for libFuzzer on every target; the fuzz targets themselves link the fuzzer's main.
if(FISCAL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FISCAL_FUZZ needs clang (cmake --preset fuzz)")
  endif()
  target_compile_options(fiscal_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The Debug test programs are large and linked again on every build, cached or not; mold links
# each in about a second where ld takes ten or more. Without it, the compiler's own linker.
option(FISCAL_FAST_LINKER "Link with mold when it is installed" ON)
if(FISCAL_FAST_LINKER)
  find_program(FISCAL_MOLD ld.mold)
  if(FISCAL_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
