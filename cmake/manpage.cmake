# cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DPAGE=X.1.gz -P manpage.cmake
# One manual page: help2man's page of PROGRAM, gzip -9n (no name, no time,
# so that the same program gives the same bytes).
get_filename_component(folder "${PAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
string(REGEX REPLACE "\\.gz$" "" plain "${PAGE}")
# No display is needed to print the help; a run without one stays quiet.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --section 1 --name "${NAME}" --output "${plain}" "${PROGRAM}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not write the page of ${PROGRAM}")
endif()
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${plain}")
endif()
