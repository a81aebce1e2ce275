# A manual page for every program, made by help2man from the program's own
# --help and --version (so a page never says what the program does not),
# compressed as Debian wants it and installed in section 1.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(STATUS "help2man not found (Debian package help2man): no manual pages")
  return()
endif()

# Program and the line its page's NAME section gives.
set(VFOOT_MANUAL_PAGES
  "vfoot|show a robot football match, or a recording of one, in a window"
  "vfoot-match|play a robot football match without a window"
  "vfoot-replay|check, export, draw and film a recorded robot football match"
  "vfoot-tournament|play a tournament of robot football agents and report the standings"
  "vfoot-agent-host|run one team's agent library locked down for the simulator"
  "vfoot-python-host|run one team's Python agent locked down for the simulator")

set(pages)
foreach(entry ${VFOOT_MANUAL_PAGES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 program)
  list(GET parts 1 name)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${name}
            -DPAGE=${page} -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND pages ${page})
endforeach()
add_custom_target(manpages ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
