# fiscal_needs_program(<target> <program>...): the target starts the programs when it runs, so
# they are built before it links. Its files compile meanwhile, which add_dependencies would hold
# back until the programs were linked.
function(fiscal_needs_program target)
  foreach(program ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
  endforeach()
endfunction()
