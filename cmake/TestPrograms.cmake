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
