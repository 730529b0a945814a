# A compiler cache when the machine has one, so a second build rebuilds only what changed.
# The cache lives outside the checkout (ccache's own default, or CCACHE_DIR); scripts/build
# makes its entries independent of where the checkout lies, so a fresh clone reuses them.
option(FISCAL_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(FISCAL_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(FISCAL_CCACHE ccache)
  if(FISCAL_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${FISCAL_CCACHE}")
  endif()
endif()
