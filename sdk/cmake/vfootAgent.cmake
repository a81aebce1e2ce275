# CMake functions for agent authors, shipped in the vfoot package
# (find_package(vfoot)) and used by vfoot's own build.
#
#   vfoot_add_agent(NAME SOURCES...)
#     An agent library target NAME, built as "NAME.so" from C or C++ sources
#     that include "vfoot_agent.h". Written with VFOOT_AGENT_BOTH, the one
#     library exports Team1_Agent and Team2_Agent and plays either side.
#
#   vfoot_add_match(NAME TEAM1 <agent> TEAM2 <agent> [ARGS <vfoot-match options>...]
#                   [WINDOW_ARGS <vfoot options>...])
#     A target NAME that assembles a match folder NAME/ in the build folder
#     (the default match's configuration and bitmaps, the two agents as
#     Team1.dll and Team2.dll) and plays it with vfoot-match. An agent is a
#     target of vfoot_add_agent or the path of a library file, such as
#     ${VFOOT_EXAMPLE_TEAM}. A target NAME-window shows the match instead,
#     with WINDOW_ARGS.
include_guard(GLOBAL)

function(vfoot_add_agent name)
  if(NOT ARGN)
    message(FATAL_ERROR "vfoot_add_agent(${name}): no sources")
  endif()
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE vfoot::sdk)
  if(UNIX)
    target_link_libraries(${name} PRIVATE m)
  endif()
  # Only the two entry points are exported; the loader binds every symbol
  # at load time, so a missing one shows then and not in the middle of play.
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
endfunction()

function(_vfoot_agent_file agent out)
  if(TARGET ${agent})
    set(${out} "$<TARGET_FILE:${agent}>" PARENT_SCOPE)
  else()
    get_filename_component(file "${agent}" ABSOLUTE)
    set(${out} "${file}" PARENT_SCOPE)
  endif()
endfunction()

function(vfoot_add_match name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEAM1;TEAM2" "ARGS;WINDOW_ARGS")
  if(NOT arg_TEAM1 OR NOT arg_TEAM2)
    message(FATAL_ERROR "vfoot_add_match(${name}): give TEAM1 <agent> and TEAM2 <agent>")
  endif()
  if(NOT VFOOT_DEFAULT_MATCH_DIR)
    message(FATAL_ERROR "vfoot_add_match(${name}): VFOOT_DEFAULT_MATCH_DIR is not set")
  endif()
  _vfoot_agent_file(${arg_TEAM1} team1)
  _vfoot_agent_file(${arg_TEAM2} team2)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(assemble
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}/BMP"
    COMMAND ${CMAKE_COMMAND} -E copy "${VFOOT_DEFAULT_MATCH_DIR}/arg.cfg" "${VFOOT_DEFAULT_MATCH_DIR}/TEAM1.cfg"
            "${VFOOT_DEFAULT_MATCH_DIR}/TEAM2.cfg" "${dir}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${VFOOT_DEFAULT_MATCH_DIR}/BMP" "${dir}/BMP"
    COMMAND ${CMAKE_COMMAND} -E copy "${team1}" "${dir}/Team1.dll"
    COMMAND ${CMAKE_COMMAND} -E copy "${team2}" "${dir}/Team2.dll")
  add_custom_target(${name}
    ${assemble}
    COMMAND vfoot::vfoot-match "${dir}" ${arg_ARGS}
    USES_TERMINAL
    VERBATIM
    COMMENT "Playing ${arg_TEAM1} against ${arg_TEAM2} in ${dir}")
  if(TARGET vfoot::vfoot)
    add_custom_target(${name}-window ${assemble} COMMAND vfoot::vfoot "${dir}" ${arg_WINDOW_ARGS} USES_TERMINAL VERBATIM)
  endif()
  foreach(agent ${arg_TEAM1} ${arg_TEAM2})
    if(TARGET ${agent})
      add_dependencies(${name} ${agent})
      if(TARGET ${name}-window)
        add_dependencies(${name}-window ${agent})
      endif()
    endif()
  endforeach()
endfunction()
