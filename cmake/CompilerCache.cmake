# A compiler cache when the machine has one, so a second build rebuilds only what changed.
# The cache lives outside the checkout (ccache's own default, or CCACHE_DIR). The launcher
# carries the settings, so a build started by ninja alone caches the same way as scripts/build:
# entries keyed on paths inside the checkout, so another clone reuses them, and precompiled
# headers cacheable (ccache leaves a file using one uncached without pch_defines,time_macros).
option(FISCAL_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(FISCAL_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(FISCAL_CCACHE ccache)
  find_program(FISCAL_ENV env)
  if(FISCAL_CCACHE AND FISCAL_ENV)
    set(settings
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      # The hashes of the files a compilation reads are kept from one compilation to the next:
      # every object of a layer reads its precompiled header, a quarter of a gigabyte, and a
      # cached object then costs a lookup rather than hashing it again.
      CCACHE_INODECACHE=true)
    # A size the machine's user chose stands; otherwise room for a few builds' objects.
    if(NOT DEFINED ENV{CCACHE_MAXSIZE})
      list(APPEND settings CCACHE_MAXSIZE=20G)
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${FISCAL_ENV} ${settings} ${FISCAL_CCACHE})
    unset(settings)
  endif()
endif()
